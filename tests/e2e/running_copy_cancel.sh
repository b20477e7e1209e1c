#!/usr/bin/env bash
# A running copy of the product kept with Cancel: the install then fails with the failure
# message, goes back to the welcome page, and nothing is registered.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin running_copy_cancel

start_running_copy
start_setup
expect_message "$MSG_RUNNING" msgbox-running-copy-cancel
answer_message 2
find_setup_window
check "the welcome page shows" wait_page 1
check "Cancel keeps the running copy" window_shows "$PRODUCT"

folder=$DEFAULT_FOLDER
target=$(linux_path "$folder")
click "$AT_QUICK_INSTALL"
expect_message "$MSG_FAILED" msgbox-install-failed
answer_message 1
check "back to the welcome page" wait_page 1 20
shot install-failed-welcome
expect_nothing_registered
expect_shortcuts_and_autorun "$folder" no
check "no quendal.zip left" test ! -e "$target/quendal.zip"
check "the running copy still runs" window_shows "$PRODUCT"
