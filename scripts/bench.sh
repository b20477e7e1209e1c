#!/usr/bin/env bash
# Builds both targets and runs the benchmarks of the x86_64 build under wine64 (and Xvfb when
# there is no display), in a Wine prefix of its own under build/x86_64/bench-env. Prints one
# figure a line:
#   unpack_ratio_vs_minizip R  unpack_ratio_vs_inflate R  setup_overhead_bytes N
#   start_ratio R              install_peak_working_set_bytes N
# Notes on how each figure came about go to standard error. Nothing here asserts a goal.
# BENCH_RUNS sets the number of timed runs of each side (at least 7).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ "${VARNELO_SKIP_BUILD:-0}" = 1 ] || "$root/scripts/build.sh" >&2

. "$root/scripts/wine_env.sh"
build=${VARNELO_BUILD_DIR:-$root/build}
bin=$build/x86_64
runs=${BENCH_RUNS:-11}

# The shipped program less the payload archive it carries.
shipped=$build/i686/VarneloSetup.exe
payload=$build/i686/payload/payload.zip
overhead=$(($(stat -c %s "$shipped") - $(stat -c %s "$payload")))

xvfb_start
wine_env_prepare "$bin/bench-env"
wine_env_start
trap 'wine_env_stop; xvfb_stop' EXIT

# The programs run from a folder of their own on drive C, as a downloaded setup would.
drive_c=$WINEPREFIX/drive_c
rm -rf "$drive_c/bench"
mkdir -p "$drive_c/bench/work"
cp "$bin/VarneloSetup.exe" "$bin/bench_minimal_window.exe" "$bin/payload/payload.zip" "$drive_c/bench/"
run() { "$VARNELO_WINE64" "$@" </dev/null; }

run "$bin/bench_unpack.exe" 'C:\bench\payload.zip' 'C:\bench\work' "$runs"
echo "setup_overhead_bytes $overhead"
echo "i686 VarneloSetup.exe $(stat -c %s "$shipped") bytes, payload archive $(stat -c %s "$payload") bytes" >&2
run "$bin/bench_start.exe" 'C:\bench\VarneloSetup.exe' 'C:\bench\bench_minimal_window.exe' "$runs"

# A first install: nothing registered and no install folder from an earlier run.
documents=$(readlink -f "$drive_c/users/$(id -un)/Documents" 2>/dev/null || true)
[ -n "$documents" ] && rm -rf "$documents/Varnelo收款播报"
run reg delete 'HKLM\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\quendal' /f >/dev/null 2>&1 || true
run "$bin/bench_install_peak.exe" 'C:\bench\VarneloSetup.exe' 'C:\bench\bench_minimal_window.exe'
echo "payload archive $(stat -c %s "$payload") bytes; goal: at most $(($(stat -c %s "$payload") + 24 * 1024 * 1024)) bytes" >&2
