#!/usr/bin/env bash
# Double-clicks as a hurried user makes them. On "自定义安装" the first press opens the
# options page and the second, which lands on "立即安装", installs nothing. On "快速安装"
# the install runs once, and the second click, made while it runs, does not press
# "立即体验" on the finish page: the setup waits there until the user clicks it.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin double_clicks

start_setup
find_setup_window
check "the welcome page shows" wait_page 1
folder=$DEFAULT_FOLDER
target=$(linux_path "$folder")

double_click "$AT_CUSTOM_LABEL"
check "a double-click on the custom-install label opens the options page" wait_page 2
sleep 2
expect_eq "the page two seconds after the double-click" 2 "$(current_page)"
check "no install folder" test ! -e "$target"
expect_nothing_registered
shot double-click-custom-label

click "$AT_BACK"
check "back to the welcome page" wait_page 1
double_click "$AT_QUICK_INSTALL"
check "the finish page shows" wait_page 4 120
sleep 2
expect_eq "the page two seconds after the install" 4 "$(current_page)"
check "the setup still runs" kill -0 "$SETUP_PID"
if window_shows "$PRODUCT"; then fail "the product started without a click on its button"; fi
log "ok: the product has not started"
shot double-click-quick-install
expect_product_files "$target"
expect_registered "$folder"

click "$AT_LAUNCH"
check "the product's window appears" window_shows "$PRODUCT" 30000
wait_setup_exit 30
expect_eq "exit code of the setup" 0 "$SETUP_EXIT"
