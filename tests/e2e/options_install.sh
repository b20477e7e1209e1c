#!/usr/bin/env bash
# The options page: a typed folder with spaces, the three boxes unchecked, back and forth
# once (the choices stay), install now: the Uninstall entry complete, no shortcut and no
# autorun value, and "quendal.zip" in the folder until the window is closed.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin options_install

start_setup
find_setup_window
check "the welcome page shows" wait_page 1
click "$AT_CUSTOM_LABEL"
check "the options page shows" wait_page 2
shot page2-options

folder='C:\Program Files (x86)\Varnelo Pay'
type_folder "$folder"
expect_eq "typed install folder" "$folder" "$(folder_field)"

boxes=("$AT_DESKTOP_BOX" "$AT_MENU_BOX" "$AT_AUTORUN_BOX")
checked=() unchecked=()
for at in "${boxes[@]}"; do
  pointer_away
  checked+=("$(pixel_at "$at")")
  click "$at"
  pointer_away
  unchecked+=("$(pixel_at "$at")")
done
for i in 0 1 2; do
  [ "${checked[$i]}" != "${unchecked[$i]}" ] || fail "option box $i looks the same after its click"
done
shot options-unchecked

click "$AT_BACK"
check "back to the welcome page" wait_page 1
click "$AT_CUSTOM_LABEL"
check "the options page again" wait_page 2
expect_eq "the folder stays" "$folder" "$(folder_field)"
pointer_away
for i in 0 1 2; do
  expect_eq "option box $i stays unchecked" "${unchecked[$i]}" "$(pixel_at "${boxes[$i]}")"
done

target=$(linux_path "$folder")
click "$AT_INSTALL_NOW"
check "the finish page shows" wait_page 4 120
expect_product_files "$target"
expect_registered "$folder"
expect_shortcuts_and_autorun "$folder" no
check "quendal.zip stays while the window is open" test -f "$target/quendal.zip"

click "$AT_CLOSE"
wait_setup_exit 30
expect_eq "exit code after closing the window" 0 "$SETUP_EXIT"
check "closing the window removes quendal.zip" test ! -e "$target/quendal.zip"
