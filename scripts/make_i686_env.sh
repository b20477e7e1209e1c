#!/usr/bin/env bash
# Makes the environment that runs the i686 build (a chroot with 32-bit Wine under
# user-mode emulation) once, in <build>/i686-env; running it again reuses it.
set -euo pipefail
. "$(dirname "$0")/i686_env.sh"
i686_env_make
