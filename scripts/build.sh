#!/usr/bin/env bash
# Builds both targets: build/i686 (the shipped program) and build/x86_64 (what the tests run).
# VARNELO_BUILD_DIR puts the two build folders elsewhere.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${VARNELO_BUILD_DIR:-$root/build}
for arch in i686 x86_64; do
  # The i686 build's few test programs are built only by scripts/test.sh (target i686_tests).
  if [ ! -f "$build/$arch/build.ninja" ] || ! grep -q '^VARNELO_BUILD_TESTS:BOOL=ON' "$build/$arch/CMakeCache.txt"; then
    cmake -S . -B "$build/$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
      -DVARNELO_BUILD_TESTS=ON ${VARNELO_CMAKE_ARGS:-}
  fi
  cmake --build "$build/$arch" -j "$(nproc)"
done
