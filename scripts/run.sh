#!/usr/bin/env bash
# Sets up the machine, builds both targets and starts the setup program (the x86_64 build)
# under Wine, in a prefix of its own under build/x86_64/run-env. With a DISPLAY it runs
# there until you close it; without one it runs under Xvfb, writes a screenshot of its
# window and ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

. "$root/scripts/wine_env.sh"
build=${VARNELO_BUILD_DIR:-$root/build}
headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  VARNELO_XVFB=1 xvfb_start
fi
wine_env_prepare "$build/x86_64/run-env"
wine_env_start
trap 'wine_env_stop; xvfb_stop' EXIT

exe="$build/x86_64/VarneloSetup.exe"
if [ "$headless" = 0 ]; then
  "$VARNELO_WINE64" "$exe"
  exit 0
fi

"$VARNELO_WINE64" "$exe" </dev/null >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
  xdotool search --name '^Lorv$' >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 1
shot="$build/x86_64/run-screenshot.png"
/usr/bin/import -window root "$shot"
echo "The setup window ran under Xvfb; screenshot: $shot"
kill "$pid" 2>/dev/null || true
