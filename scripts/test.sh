#!/usr/bin/env bash
# Sets up the machine, builds both targets and runs every test of the x86_64 build under
# wine64 (and Xvfb), in a Wine prefix of its own under build/x86_64/test-env. Its case
# "i686" runs the i686 step (scripts/test_i686.sh, which makes its environment on first
# use): `scripts/test.sh -L i686` runs only that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${VARNELO_BUILD_DIR:-$root/build}
if [ "${VARNELO_SKIP_BUILD:-0}" != 1 ]; then
  "$root/scripts/build.sh"
  cmake --build "$build/i686" --target i686_tests -j "$(nproc)"
fi

. "$root/scripts/wine_env.sh"
env_dir="$build/x86_64/test-env"
export VARNELO_TEST_ENV="$env_dir"
VARNELO_XVFB=1 xvfb_start
wine_env_prepare "$env_dir"
trap 'wine_env_stop; wine_env_small_drive_release "$env_dir/drive-w" w; xvfb_stop' EXIT
# Drive W: is a small drive, for the unpacking on a full disk.
wine_env_small_drive "$env_dir/drive-w" w 1M || { echo "test: cannot mount the small drive W:" >&2; exit 1; }
wine_env_start

cd "$build/x86_64"
set +e
ctest --output-on-failure --timeout 600 "$@" 2>&1 | tee "$build/x86_64/ctest.log"
status=${PIPESTATUS[0]}
set -e
exit "$status"
