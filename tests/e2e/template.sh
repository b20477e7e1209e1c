#!/usr/bin/env bash
# Boots the Wine prefix that every end-to-end case copies (once per build folder).
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
wine_env_prepare "$E2E_TEMPLATE"
[ -f "$E2E_TEMPLATE/prefix/.varnelo-ready" ]
echo "template prefix: $E2E_TEMPLATE/prefix"
