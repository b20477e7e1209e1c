#!/usr/bin/env bash
# The archive unit puts the entry it is asked to flush on disk before the entry takes its
# name, and no other entry: ArchiveUnit.NamedEntryIsFlushed runs under strace, which must see
# one fsync, on "readme.txt" under its unpacking name. Under Wine the flush is the process's
# own fsync.
# Usage: entry_flush_trace.sh <payload_archive_unit_tests.exe>, in the test run's prefix.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine_env.sh"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

strace -f -qq -y -o "$log" -e trace=fsync,fdatasync,sync_file_range \
  "$VARNELO_WINE64" "$1" --gtest_filter=ArchiveUnit.NamedEntryIsFlushed </dev/null ||
  { echo "FAIL: the unpacking under strace failed"; exit 1; }
flushes=$(grep -E '^[0-9]+ +(fsync|fdatasync|sync_file_range)\(' "$log")
printf 'flushes seen:\n%s\n' "$flushes"
if [ "$(grep -c . <<<"$flushes")" != 1 ] || ! grep -q '/readme\.txt\.~unzip>' <<<"$flushes"; then
  echo "FAIL: expected one flush, of readme.txt under its unpacking name"
  exit 1
fi
echo "PASSED"
