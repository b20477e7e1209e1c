#!/usr/bin/env bash
# The setup is ended (kill -9) while it writes the payload's "sql.db", after "立即安装" set
# the user's "sql.db" aside; no file cut short stands under a payload name, and the next run
# gives the user's data back as "sql.db". strace holds every write into "sql.db", under its
# own name or its unpacking name, for a minute: the kill lands inside that write every time.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin unpack_killed

folder=$DEFAULT_FOLDER
target=$(linux_path "$folder")
user_db=$(random_file "$target/sql.db" 102400)
# strace matches a write by the path of its file as the kernel names it: links resolved.
real=$(readlink -f "$target")
database_written() { [ -e "$target/sql.db$UNPACKING_SUFFIX" ] || [ -e "$target/sql.db" ]; }

start_setup_on_options_page strace -f -qq -o "$E2E_DIR/strace.log" --seccomp-bpf \
  -e trace=write,pwrite64,writev -P "$real/sql.db" -P "$real/sql.db$UNPACKING_SUFFIX" \
  -e inject=write,pwrite64,writev:delay_enter=60s --
tracer=$SETUP_PID
expect_eq "pre-filled install folder" "$folder" "$(folder_field)"
click "$AT_INSTALL_NOW"
check "the unpacking has begun to write sql.db" wait_for 60 database_written
setup=$(pgrep -P "$tracer")
[ "$(wc -w <<<"$setup")" = 1 ] || fail "not one setup process under strace: [$setup]"
# The write is held for a minute; a moment more and the process surely waits inside it.
sleep 1
kill -9 "$setup"
# A process that strace holds dies only once strace lets it go; with the kill pending it
# skips the held write.
{
  kill -9 "$tracer"
  wait "$tracer"
} 2>/dev/null
log "killed the setup (pid $setup) inside the write, then strace"
check "the setup process is gone" wait_for 20 eval "! kill -0 $setup 2>/dev/null"
check "the setup window is gone" look gone Lorv 20000
check "killed inside the unpacking: the product program is not written yet" test ! -e "$target/$PRODUCT_EXE"
check "the user's data was set aside" test -f "$target/baocun.db"
written=$(cat "$target/sql.db$UNPACKING_SUFFIX" "$target/sql.db" 2>/dev/null | wc -c)
check "killed inside the write of sql.db ($written bytes of it written)" \
  test "$written" -lt "$(stat -c %s "$PAYLOAD_FILES/sql.db")"
check "no sql.db cut short stands under its name" test ! -e "$target/sql.db"
shot unpack_killed-after-kill

start_setup_on_options_page
click "$AT_INSTALL_NOW"
check "the finish page shows" wait_page 4 120
click "$AT_CLOSE"
wait_setup_exit 30
expect_eq "exit code of the second run" 0 "$SETUP_EXIT"
expect_eq "the user's data is sql.db" "$user_db" "$(checksum "$target/sql.db")"
expect_product_files "$target"
expect_eq "the folder holds the payload's names and nothing else" \
  "$(ls "$PAYLOAD_FILES" | sort)" "$(ls "$target" | sort)"
