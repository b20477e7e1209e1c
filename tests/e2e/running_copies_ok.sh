#!/usr/bin/env bash
# Two running copies of the product: one question, OK ends both, and the install succeeds.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin running_copies_ok

start_product_copy
start_product_copy
start_setup
expect_message "$MSG_RUNNING" msgbox-running-copies
answer_message 1
check "OK ends both running copies" look gone "$PRODUCT" 20000

find_setup_window
check "the welcome page shows" wait_page 1
check "one question only" no_message_within 1
folder=$DEFAULT_FOLDER
quick_install_completes "$folder"
check "no other message" no_message_within 1
