#!/usr/bin/env bash
# The agreement box unchecked: the quick-install button does nothing; checked again, it
# installs.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin agreement_unchecked

start_setup
find_setup_window
check "the welcome page shows" wait_page 1
folder=$DEFAULT_FOLDER
target=$(linux_path "$folder")

# A point of the button's face, off its caption.
face="$((132 + 10)) $((PAGE_Y + 47 + 8))"
pointer_away
enabled=$(pixel_at "$face")
click "$AT_AGREEMENT"
pointer_away
disabled=$(pixel_at "$face")
[ "$enabled" != "$disabled" ] || fail "the quick-install button looks the same with the agreement unchecked"
shot agreement-unchecked

click "$AT_QUICK_INSTALL"
sleep 2
expect_eq "the page after clicking the disabled button" 1 "$(current_page)"
check "no install folder" test ! -e "$target"
if reg_key_exists "$UNINSTALL_KEY"; then fail "an Uninstall entry was written"; fi

click "$AT_AGREEMENT"
pointer_away
expect_eq "the button looks enabled again" "$enabled" "$(pixel_at "$face")"
click "$AT_QUICK_INSTALL"
check "with the agreement checked the install runs" wait_page 4 120
expect_registered "$folder"
