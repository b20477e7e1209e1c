#!/usr/bin/env bash
# The shipped 32-bit program's quick install with the defaults, on 64-bit Windows: the
# window shows, "快速安装" unpacks the six files, the Uninstall entry and the autorun value
# land where Windows keeps a 32-bit program's keys (under WOW6432Node, and nowhere else),
# the shortcuts are made, and "立即体验" starts the product and ends the setup with 0.
# Run by the i686 step (scripts/test_i686.sh) against the i686 build.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

# Registry paths as the 64-bit view shows them; the 32-bit view shows the first two without
# WOW6432Node.
UNINSTALL_KEY_32='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\quendal'
NATIVE_RUN_KEY=$RUN_KEY
RUN_KEY='HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Run'

pe_machine() {  # pe_machine <file>: the PE header's machine field, e.g. 014c for i386
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' '
}

# The values of a key as reg.exe lists them in one registry view (32 or 64).
key_values() {  # key_values <key> <view>
  wine_run reg query "$1" "/reg:$2" | tr -d '\r' | grep '^    '
}

e2e_begin i686_quick_install
expect_eq "the setup program is a 32-bit executable" 014c "$(pe_machine "$E2E_BIN/VarneloSetup.exe")"

start_setup
find_setup_window
check "the welcome page shows" wait_page 1 60
shot i686-page1-welcome

folder=$DEFAULT_FOLDER
target=$(linux_path "$folder")
check "no install folder before the install" test ! -e "$target"
click "$AT_QUICK_INSTALL"
check "the finish page shows" wait_page 4 180
shot i686-page4-finish
check "the archive is gone once the install has returned" wait_for 30 test ! -e "$target/quendal.zip"

expect_eq "files in the install folder" 6 "$(find "$target" -mindepth 1 -maxdepth 1 -type f | wc -l)"
expect_product_files "$target"
check "a first install keeps the product's sql.db" cmp -s "$PAYLOAD_FILES/sql.db" "$target/sql.db"

expect_registered "$folder"
values64=$(key_values "$UNINSTALL_KEY" 64)
check "the 64-bit view lists the Uninstall values" test -n "$values64"
expect_eq "the 32-bit view shows the same Uninstall values" "$values64" "$(key_values "$UNINSTALL_KEY_32" 32)"
if reg_key_exists "$UNINSTALL_KEY_32"; then fail "an Uninstall entry among the 64-bit programs"; fi
if reg_key_exists 'HKLM\SOFTWARE\WOW6432Node\WOW6432Node'; then fail "a WOW6432Node key inside WOW6432Node"; fi
log "ok: the Uninstall entry only where a 32-bit program's entries are"

expect_shortcuts_and_autorun "$folder" yes
if reg_value "$NATIVE_RUN_KEY" quendal >/dev/null; then fail "an autorun value among the 64-bit programs'"; fi
log "ok: the autorun value only in the 32-bit view"

click "$AT_LAUNCH"
check "the product's window appears" window_shows "$PRODUCT" 60000
wait_setup_exit 60
expect_eq "exit code of the setup" 0 "$SETUP_EXIT"
