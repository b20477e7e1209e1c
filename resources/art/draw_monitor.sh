#!/usr/bin/env bash
# Draws the monitor picture (logo.png, 256 x 256) and the window icon (monitor.ico,
# 32 x 32) with ImageMagick. The committed PNG and ICO come from this script.
set -euo pipefail
cd "$(dirname "$0")/.."
IM=/usr/bin/convert
draw_monitor() {  # $1 size, $2 output
  local s=$1
  $IM -size 256x256 xc:none \
    -fill '#2b3a4a' -draw 'roundrectangle 20,36 236,184 12,12' \
    -fill '#3d9bff' -draw 'roundrectangle 32,48 224,172 4,4' \
    -fill '#ffffff' -draw 'roundrectangle 44,62 144,134 4,4' \
    -fill '#c9e3ff' -draw 'rectangle 44,62 144,74' \
    -fill '#f5f8fb' -draw 'roundrectangle 112,92 212,160 4,4' \
    -fill '#ffd25c' -draw 'rectangle 112,92 212,104' \
    -fill '#2b3a4a' -draw 'rectangle 108,184 148,212' \
    -fill '#2b3a4a' -draw 'roundrectangle 72,208 184,222 6,6' \
    -resize "${s}x${s}" "PNG32:$2"
}
draw_monitor 256 logo.png
tmp=$(mktemp -d)
draw_monitor 32 "$tmp/icon32.png"
$IM "$tmp/icon32.png" monitor.ico
rm -rf "$tmp"
