#!/usr/bin/env bash
# The desktop folder cannot be written and the desktop box is checked, as it is from the
# start: the quick install reports the failure instead of its finish page, returns to the
# welcome page, and the user's "sql.db" is under its name, unchanged.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin finish_step_refused

folder=$DEFAULT_FOLDER
target=$(linux_path "$folder")
records=$(random_file "$target/sql.db" 102400)

# Immutable even for root; undone before the case's folder goes.
chattr +i "$DESKTOP_DIR" || fail "cannot make $DESKTOP_DIR unwritable"
trap 'status=$?; chattr -i "$DESKTOP_DIR" 2>/dev/null; (exit $status); e2e_end' EXIT
check "the desktop folder refuses new files" eval '! touch "$DESKTOP_DIR/probe" 2>/dev/null'

start_setup
find_setup_window
check "the welcome page shows" wait_page 1
click "$AT_QUICK_INSTALL"
expect_message "$MSG_FAILED" msgbox-finish-step-refused
check "no finish page behind the message" eval '[ "$(current_page)" != 4 ]'
answer_message 1
check "the welcome page shows again" wait_page 1
check "the finish page never shows" eval '! wait_page 4 2'
expect_eq "the user's sql.db is under its name, unchanged" "$records" "$(checksum "$target/sql.db")"
check "no baocun.db" test ! -e "$target/baocun.db"
check "no desktop shortcut" test ! -e "$DESKTOP_DIR/$PRODUCT.lnk"
click "$AT_CLOSE"
wait_setup_exit 30
expect_eq "exit code of the setup" 0 "$SETUP_EXIT"
