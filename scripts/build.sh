#!/usr/bin/env bash
# Builds both targets: build/i686 (the shipped program) and build/x86_64 (what the tests run).
# VARNELO_BUILD_DIR puts the two build folders elsewhere.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${VARNELO_BUILD_DIR:-$root/build}
for arch in i686 x86_64; do
  if [ ! -f "$build/$arch/build.ninja" ]; then
    cmake -S . -B "$build/$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" ${VARNELO_CMAKE_ARGS:-}
  fi
  cmake --build "$build/$arch" -j "$(nproc)"
done
