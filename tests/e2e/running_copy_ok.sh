#!/usr/bin/env bash
# A running copy of the product: the question, OK ends it, and the install succeeds.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin running_copy_ok

start_running_copy
start_setup
expect_message "$MSG_RUNNING" msgbox-running-copy
answer_message 1
check "OK ends the running copy" look gone "$PRODUCT" 20000
check "the product's process has ended" wait_for 20 eval '! kill -0 "$PRODUCT_PID" 2>/dev/null'

find_setup_window
check "the welcome page shows" wait_page 1
folder=$DEFAULT_FOLDER
quick_install_completes "$folder"
check "no other message" no_message_within 1
