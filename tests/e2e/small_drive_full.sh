#!/usr/bin/env bash
# A small drive holds an earlier install: an earlier, smaller product program, without voice
# data or uninstaller. The install into it fills the drive while it writes the product
# program, the last entry: the failure message shows, the earlier program is byte for byte
# as it was, and nothing of the unpacking is left.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin small_drive_full

small_drive s 16M
folder='S:\Varnelo'
target=$SMALL_DRIVE/Varnelo
user_db=$(random_file "$target/sql.db" 4096)
cp "$PAYLOAD_FILES/config.ini" "$PAYLOAD_FILES/使用说明.txt" "$target/"
earlier=$(random_file "$target/$PRODUCT_EXE" 6000)

# Room, in pages, for the archive and for what the entries before the program add (the
# payload's "sql.db" beside the one set aside, the voice data, the uninstaller), and two
# pages more: the program's five do not fit.
page=$(stat -f -c %S "$SMALL_DRIVE")
pages() { echo $((($(stat -c %s "$1") + page - 1) / page)); }
room=$(($(pages "$E2E_BIN/payload/payload.zip") + $(pages "$PAYLOAD_FILES/sql.db") + \
  $(pages "$PAYLOAD_FILES/voice.dat") + $(pages "$PAYLOAD_FILES/Uninstall.exe") + 2))
[ "$(pages "$PAYLOAD_FILES/$PRODUCT_EXE")" -gt 2 ] || fail "the product program fits into two pages"
free=$(stat -f -c %a "$SMALL_DRIVE")
head -c $(((free - room) * page)) /dev/zero >"$SMALL_DRIVE/other.dat" || fail "cannot fill the drive"
log "drive S: has $(stat -f -c %a "$SMALL_DRIVE") pages free, $room wanted"

start_setup_on_options_page
type_folder "$folder"
expect_eq "typed install folder" "$folder" "$(folder_field)"
click "$AT_INSTALL_NOW"
expect_message "$MSG_FAILED" small_drive_full-message
answer_message 1
check "the options page shows after the message" wait_page 2
click "$AT_CLOSE"
wait_setup_exit 30
expect_eq "exit code of the setup" 0 "$SETUP_EXIT"

expect_eq "the earlier product program is byte for byte as it was" "$earlier" "$(checksum "$target/$PRODUCT_EXE")"
expect_eq "the user's sql.db is kept" "$user_db" "$(checksum "$target/sql.db")"
for name in voice.dat Uninstall.exe; do
  check "the entry before the program, $name, is written whole" cmp -s "$PAYLOAD_FILES/$name" "$target/$name"
done
expect_eq "the folder holds the payload's names and nothing else" \
  "$(ls "$PAYLOAD_FILES" | sort)" "$(ls "$target" | sort)"
