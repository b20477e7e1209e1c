#!/usr/bin/env bash
# No administrator rights: the message, then the program ends without any install.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin no_admin

cp "$E2E_BIN/e2e_advpack.dll" "$E2E_DIR/prefix/drive_c/windows/system32/advpack.dll"
start_setup WINEDLLOVERRIDES=advpack=n
expect_message "$MSG_ADMIN" msgbox-admin
check "the administrator message offers OK alone" eval '! look button "$MSGBOX_TITLE" 2 >/dev/null'
answer_message 1
wait_setup_exit 30 || fail "the setup still runs after the administrator message"
log "ok: the setup ended (exit code $SETUP_EXIT)"
check "no install folder" test ! -e "$(linux_path "$DEFAULT_FOLDER")"
expect_nothing_registered
expect_shortcuts_and_autorun "$DEFAULT_FOLDER" no
