#!/usr/bin/env bash
# Keys typed after a page change reach no control of a hidden page. With the cursor in the
# folder field: "返回", then typing on the welcome page; "立即安装", then Space and
# Backspace on the finish page. The folder stays as it was, and "立即体验" starts the
# product from it and removes "quendal.zip".
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin keys_on_hidden_pages

start_setup
find_setup_window
check "the welcome page shows" wait_page 1
folder=$DEFAULT_FOLDER
target=$(linux_path "$folder")

click "$AT_CUSTOM_LABEL"
check "the options page shows" wait_page 2
click "$AT_FOLDER_FIELD"
click "$AT_BACK"
check "back to the welcome page" wait_page 1
type_text "abc"
key BackSpace BackSpace BackSpace BackSpace BackSpace space
click "$AT_CUSTOM_LABEL"
check "the options page again" wait_page 2
expect_eq "the folder after typing on the welcome page" "$folder" "$(folder_field)"

click "$AT_FOLDER_FIELD"
click "$AT_INSTALL_NOW"
check "the finish page shows" wait_page 4 120
key space BackSpace space
check "quendal.zip waits for the launch button" test -f "$target/quendal.zip"
expect_registered "$folder"

click "$AT_LAUNCH"
check "the product's window appears" window_shows "$PRODUCT" 30000
wait_setup_exit 30
expect_eq "exit code of the setup" 0 "$SETUP_EXIT"
check "the launch button removed quendal.zip" test ! -e "$target/quendal.zip"
