#!/usr/bin/env bash
# The i686 step: runs the i686 build's test programs and its quick install end to end in
# the i686 environment (scripts/i686_env.sh), with ctest in build/i686, and fails when the
# environment cannot start. Makes the environment on first use. Needs root (it mounts and
# registers qemu-i386 for the run). Ended by a signal, it ends every process it started
# before the mounts go; it first ends what a run that was killed left behind.
# The x86_64 suite runs it as its case "i686"; extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then exec sudo --preserve-env "$0" "$@"; fi
# The run's own mount namespace: every mount of the run ends with it.
if [ "${VARNELO_I686_SESSION:-}" != "$$" ]; then
  export VARNELO_I686_SESSION=$$
  exec unshare -m --propagation private -- "$0" "$@"
fi
. "$root/scripts/i686_env.sh"
. "$root/scripts/wine_env.sh"
build=$I686_BUILD
[ -f "$build/i686/CTestTestfile.cmake" ] || { echo "test_i686: no tests in $build/i686: run scripts/build.sh" >&2; exit 1; }

trap i686_env_down EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
started=$SECONDS
i686_env_clear
# The long steps run in the background: a signal is handled while the shell waits for them.
i686_env_make &
wait $!
i686_env_up

run_tests() {
  trap 'wine_env_stop; xvfb_stop' EXIT
  VARNELO_XVFB=1 xvfb_start
  # A crashing 32-bit program would otherwise start the debugger, which hangs under emulation.
  export VARNELO_WINE_NO_CRASH_DEBUGGER=1
  export VARNELO_TEST_ENV="$build/i686/test-env"
  wine_env_prepare "$VARNELO_TEST_ENV"
  wine_env_start
  echo "test_i686: environment up in $((SECONDS - started)) s"
  cd "$build/i686"
  ctest --output-on-failure --timeout 600 "$@" 2>&1 | tee "$build/i686/ctest.log"
}
run_tests "$@" &
status=0
wait $! || status=$?
echo "test_i686: done in $((SECONDS - started)) s"
exit "$status"
