#!/usr/bin/env bash
# The setup program as a person meets it: started under Wine on the test display, its
# window found and measured, the welcome page and the options page photographed (in
# <build>/screenshots), the title area dragged, and the window closed by its close button.
# usage: smoke.sh <folder of the x86_64 VarneloSetup.exe>
# Needs what scripts/test.sh sets up: DISPLAY, WINEPREFIX, a warm wineserver.
set -euo pipefail
build=$1
wine=${VARNELO_WINE64:-wine64}
shots="$build/screenshots"
mkdir -p "$shots"
rm -f "$shots/welcome.png" "$shots/options.png"

fail() { echo "smoke: $*" >&2; exit 1; }

xdotool mousemove 0 0  # no control under the pointer shows its hover look
"$wine" "$build/VarneloSetup.exe" </dev/null >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lorv$' | head -n 1) || fail "no window named Lorv"

geometry() {  # sets X Y WIDTH HEIGHT of the window
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}
# The colour of one pixel of a screenshot, as r,g,b.
pixel() {  # file x y
  /usr/bin/convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}
shoot() {  # file
  geometry
  /usr/bin/import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

geometry
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
[ "$WIDTH" = 560 ] && [ "$HEIGHT" = 419 ] || fail "window is ${WIDTH}x${HEIGHT}, not 560x419"
[ "$X" = $(((screen_w - 560) / 2)) ] && [ "$Y" = $(((screen_h - 419) / 2)) ] ||
  fail "window at $X,$Y is not centred on ${screen_w}x${screen_h}"

sleep 1  # the first paint
blue="0,136,255"
shoot "$shots/welcome.png"
# The quick-install button shows on the welcome page; the options page's install button
# does not.
[ "$(pixel "$shots/welcome.png" 280 300)" = "$blue" ] || fail "welcome page: no quick-install button"
[ "$(pixel "$shots/welcome.png" 450 375)" = "255,255,255" ] || fail "welcome page: options showing"

# Pressing the custom-install label opens the options page before the button comes up.
xdotool mousemove --sync $((X + 500)) $((Y + 252 + 144)) mousedown 1
sleep 0.5
shoot "$shots/options.png"
xdotool mouseup 1
[ "$(pixel "$shots/options.png" 450 375)" = "$blue" ] || fail "options page: no install button"
[ "$(pixel "$shots/options.png" 280 300)" = "255,255,255" ] || fail "options page: welcome page still showing"

# Dragging the title area moves the window.
before_x=$X before_y=$Y
xdotool mousemove --sync $((X + 200)) $((Y + 15)) mousedown 1
xdotool mousemove --sync $((X + 260)) $((Y + 55))
xdotool mousemove --sync $((X + 261)) $((Y + 56))
xdotool mouseup 1
sleep 0.5
geometry
[ "$X" -gt "$before_x" ] && [ "$Y" -gt "$before_y" ] || fail "dragging the title area did not move the window"

# The skin's close button ends the program.
xdotool mousemove --sync $((X + 560 - 20)) $((Y + 15)) click 1
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the close button did not end the program"
status=0
wait "$pid" || status=$?
trap - EXIT
[ "$status" = 0 ] || fail "exit code $status"
echo "smoke: ok, screenshots in $shots"
