#!/usr/bin/env bash
# A second run after an install: the folder pre-filled from the registered DisplayIcon, and
# the user's "sql.db" kept by the quick-install button and by the install-now button.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin second_run

folder='C:\VarneloPay'
target=$(linux_path "$folder")

# The first install, into a folder of the user's choice.
start_setup
find_setup_window
check "the welcome page shows" wait_page 1
click "$AT_CUSTOM_LABEL"
check "the options page shows" wait_page 2
type_folder "$folder"
click "$AT_INSTALL_NOW"
check "the first install finishes" wait_page 4 120
click "$AT_CLOSE"
wait_setup_exit 30
expect_eq "exit code of the first run" 0 "$SETUP_EXIT"
expect_eq "DisplayIcon after the first install" "$folder\\$PRODUCT_EXE" "$(reg_value "$UNINSTALL_KEY" DisplayIcon)"

user_db='the user'"'"'s payments, 2024-05-20'
for button in quick_install install_now; do
  printf '%s' "$user_db" >"$target/sql.db"
  start_setup
  find_setup_window
  check "the welcome page shows" wait_page 1
  click "$AT_CUSTOM_LABEL"
  check "the options page shows" wait_page 2
  expect_eq "folder pre-filled from the registered path ($button)" "$folder" "$(folder_field)"
  if [ "$button" = quick_install ]; then
      click "$AT_BACK"
    check "back to the welcome page" wait_page 1
      click "$AT_QUICK_INSTALL"
  else
      click "$AT_INSTALL_NOW"
  fi
  check "the install finishes ($button)" wait_page 4 120
  click "$AT_CLOSE"
  wait_setup_exit 30
expect_eq "exit code ($button)" 0 "$SETUP_EXIT"
  expect_eq "the user's sql.db is kept ($button)" "$user_db" "$(cat "$target/sql.db")"
  check "no baocun.db remains ($button)" test ! -e "$target/baocun.db"
  expect_product_files "$target"
done
