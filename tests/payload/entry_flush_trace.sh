#!/usr/bin/env bash
# The archive unit puts the entry it is asked to flush on disk before the entry takes its
# name, and no other entry: an unpacking of three_files.zip with "readme.txt" named runs
# under strace, which must see one fsync (under Wine the process's own), on "readme.txt"
# under its unpacking name.
# Usage: entry_flush_trace.sh <payload_unpack_child.exe> <three_files.zip>, in the test
# run's prefix.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine_env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windows() { printf 'Z:%s' "${1//\//\\}"; }

strace -f -qq -y -o "$work/trace" -e trace=fsync,fdatasync,sync_file_range \
  "$VARNELO_WINE64" "$1" "$(windows "$2")" "$(windows "$work/out")" readme.txt </dev/null ||
  { echo "FAIL: the unpacking under strace failed"; exit 1; }
[ -f "$work/out/readme.txt" ] || { echo "FAIL: nothing unpacked"; exit 1; }
flushes=$(grep -E '^[0-9]+ +(fsync|fdatasync|sync_file_range)\(' "$work/trace")
printf 'flushes seen:\n%s\n' "$flushes"
if [ "$(grep -c . <<<"$flushes")" != 1 ] || ! grep -qF "<$work/out/readme.txt.~unzip>" <<<"$flushes"; then
  echo "FAIL: expected one flush, of readme.txt under its unpacking name"
  exit 1
fi
echo "PASSED"
