#!/usr/bin/env bash
# The setup saved as "Varnelo收款播报.exe", as a download often names it: it is neither a
# running copy of the product nor the product beside the setup. No question, the documents
# folder is pre-filled, and a quick install succeeds there.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin setup_named_as_product

SETUP_NAME=$PRODUCT_EXE
start_setup
find_setup_window
check "no question about a running copy" no_message_within 2
check "the welcome page shows" wait_page 1

click "$AT_CUSTOM_LABEL"
check "the custom-install label opens the options page" wait_page 2
folder=$DEFAULT_FOLDER
expect_eq "pre-filled install folder" "$folder" "$(folder_field)"
click "$AT_BACK"
check "back to the welcome page" wait_page 1

quick_install_completes "$folder"
expect_eq "files in the download folder" "$PRODUCT_EXE" "$(ls "$E2E_DIR/prefix/drive_c/setup")"
check "no other message" no_message_within 1
