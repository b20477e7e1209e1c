#!/usr/bin/env bash
# A running copy that no other program may end: OK cannot end it, the setup goes on without
# a further message, and the install then fails with the failure message.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin running_copy_refuses

start_product_copy deny-terminate
start_setup
expect_message "$MSG_RUNNING" msgbox-running-copy-refuses
answer_message 1
find_setup_window
check "the welcome page shows" wait_page 1
check "no further message" no_message_within 1
check "the copy still runs" window_shows "$PRODUCT"

folder=$DEFAULT_FOLDER
target=$(linux_path "$folder")
click "$AT_QUICK_INSTALL"
expect_message "$MSG_FAILED" msgbox-install-failed-refusing-copy
answer_message 1
check "back to the welcome page" wait_page 1 20
expect_nothing_registered
check "no quendal.zip left" test ! -e "$target/quendal.zip"
check "the copy still runs after the failed install" window_shows "$PRODUCT"
