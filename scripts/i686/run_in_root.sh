#!/usr/bin/env bash
# Runs a command inside the i686 environment's chroot (scripts/i686_env.sh) in the same
# working folder and environment, with the fault-number shim preloaded. Fails when the
# environment is not up.
root=${VARNELO_I686_ROOT:-}
if [ -z "$root" ] || [ ! -d "$root/proc/self" ]; then
  echo "run_in_root: the i686 environment is not up (VARNELO_I686_ROOT=$root)" >&2
  exit 125
fi
dir=$PWD
[ -d "$root$dir" ] || dir=/
# shellcheck disable=SC2016
exec chroot "$root" /usr/bin/env -C "$dir" LD_PRELOAD='/opt/varnelo/$LIB/libfault_trapno.so' "$@"
