#!/usr/bin/env bash
# A "baocun.db" left by an earlier unfinished install lies beside the user's current
# "sql.db": a quick install keeps both, the current one as "sql.db" and the earlier one
# under the first free name "baocun.1.db".
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_begin stale_set_aside

folder=$DEFAULT_FOLDER
target=$(linux_path "$folder")
current=$(random_file "$target/sql.db" 102400)
stale=$(random_file "$target/baocun.db" 51200)

start_setup
find_setup_window
check "the welcome page shows" wait_page 1
click "$AT_QUICK_INSTALL"
check "the finish page shows" wait_page 4 120
expect_eq "the user's current sql.db is kept" "$current" "$(checksum "$target/sql.db")"
expect_eq "the earlier set-aside file is kept as baocun.1.db" "$stale" "$(checksum "$target/baocun.1.db")"
check "no baocun.db remains" test ! -e "$target/baocun.db"
expect_product_files "$target"
click "$AT_CLOSE"
wait_setup_exit 30
expect_eq "exit code of the setup" 0 "$SETUP_EXIT"
