#!/usr/bin/env bash
# Quick install with the defaults: the folder pre-filled with the documents folder, the
# progress and finish pages, the Uninstall entry, the three shortcuts and the autorun value,
# no "quendal.zip" left; "立即体验" then starts the product and the setup ends with 0.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin quick_install

start_setup
find_setup_window
check "the welcome page shows" wait_page 1
shot page1-welcome

# The pre-filled folder, as the options page shows it.
click "$AT_CUSTOM_LABEL"
check "the custom-install label opens the options page" wait_page 2
folder=$DEFAULT_FOLDER
expect_eq "pre-filled install folder" "$folder" "$(folder_field)"
click "$AT_BACK"
check "back to the welcome page" wait_page 1

target=$(linux_path "$folder")
check "no install folder before the install" test ! -e "$target"
catch_page_start 3 page3-progress
click "$AT_QUICK_INSTALL"
check "the finish page shows" wait_page 4 120
check "the progress page showed while the payload unpacked" catch_page_end
shot page4-finish
check "the archive is gone once the install has returned" wait_for 20 test ! -e "$target/quendal.zip"

expect_product_files "$target"
check "a first install keeps the product's sql.db" cmp -s "$PAYLOAD_FILES/sql.db" "$target/sql.db"
check "no baocun.db" test ! -e "$target/baocun.db"
expect_registered "$folder"
expect_shortcuts_and_autorun "$folder" yes

click "$AT_LAUNCH"
check "the product's window appears" window_shows "$PRODUCT" 30000
wait_setup_exit 30
expect_eq "exit code of the setup" 0 "$SETUP_EXIT"
