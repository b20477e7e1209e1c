#!/usr/bin/env bash
# Test runs started at the same moment get a display each: xvfb_start in two shells at
# once, several times over; each display is served by the Xvfb that its own xvfb_start
# started (the display's listening sockets are that process's), and answers a client.
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
ROUNDS=5
RUNS=(a b)
failed=0

fail() { echo "FAIL: $*"; failed=1; }

# One run's display: xvfb_start once the gate opens, the display kept until "stop".
run() {  # run <name>
  unset DISPLAY
  . "$src/scripts/wine_env.sh"
  touch "$work/$1.waiting"
  flock -s "$work/gate" true
  VARNELO_XVFB=1 xvfb_start || exit 1
  echo "${DISPLAY#:} $VARNELO_XVFB_PID" >"$work/$1.display"
  until [ -e "$work/stop" ]; do sleep 0.1; done
  xvfb_stop
}

# Do the display's listening sockets (its file and its abstract name) belong to the process?
serves() {  # serves <display number> <pid>
  local inode found=0
  while read -r inode; do
    find "/proc/$2/fd" -lname "socket:\[$inode\]" 2>/dev/null | grep -q . || return 1
    found=$((found + 1))
  done < <(awk -v path="/tmp/.X11-unix/X$1" '$4 == "00010000" && ($8 == path || $8 == "@" path) { print $7 }' /proc/net/unix)
  [ "$found" -ge 1 ] && [ -S "/tmp/.X11-unix/X$1" ]
}

end_round() {
  touch "$work/stop"
  wait
  rm -f "$work"/*
}
trap 'end_round; rm -rf "$work"' EXIT

for round in $(seq "$ROUNDS"); do
  exec 9>"$work/gate"
  flock 9
  for name in "${RUNS[@]}"; do run "$name" 9>&- & done
  for name in "${RUNS[@]}"; do
    until [ -e "$work/$name.waiting" ]; do sleep 0.05; done
  done
  sleep 0.2
  flock -u 9
  exec 9>&-

  displays=()
  for name in "${RUNS[@]}"; do
    for _ in $(seq 300); do [ -s "$work/$name.display" ] && break; sleep 0.1; done
    if ! read -r n pid <"$work/$name.display"; then fail "round $round: run $name got no display"; continue; fi
    displays+=("$n")
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != Xvfb ]; then
      fail "round $round: the Xvfb of run $name (pid $pid, display :$n) is not running"
    elif ! serves "$n" "$pid"; then
      fail "round $round: display :$n of run $name is not served by its Xvfb (pid $pid) alone"
    elif ! DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
      fail "round $round: display :$n of run $name does not answer"
    fi
  done
  shared=$(printf '%s\n' "${displays[@]}" | sort | uniq -d)
  [ -z "$shared" ] || fail "round $round: runs share display :$shared"
  echo "round $round: displays ${displays[*]/#/:}"
  end_round
done
[ "$failed" = 0 ] && echo PASSED
exit "$failed"
