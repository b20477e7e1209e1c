# shellcheck shell=bash
# Sourced by every end-to-end case: a fresh Wine prefix and HOME per case (copied from a
# booted template), its own wineserver, the setup program started as a user starts it, the
# mouse and keyboard through xdotool, what the screen shows through e2e_look and
# screenshots, and the outcome read from the prefix's registry and files.
#
# Environment (set by tests/e2e.cmake; defaults for running a case by hand):
#   VARNELO_E2E_SRC   the source tree           VARNELO_E2E_BIN   the x86_64 build folder
#   VARNELO_E2E_KEEP  1 keeps a failed case's folder for a look afterwards
#
# Constants here serve the case scripts that source this file.
# shellcheck disable=SC2034
set -uo pipefail

E2E_SRC=${VARNELO_E2E_SRC:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
E2E_BIN=${VARNELO_E2E_BIN:-${VARNELO_BUILD_DIR:-$E2E_SRC/build}/x86_64}
E2E_TEMPLATE=$E2E_BIN/e2e/template
E2E_SHOTS=$E2E_BIN/screenshots
. "$E2E_SRC/scripts/wine_env.sh"

# The product as the texts name it, the window template's coordinates (client area of the
# window "Lorv"; controls on the page control "xux" lie 252 pixels lower than on it).
PRODUCT=Varnelo收款播报
PRODUCT_EXE=Varnelo收款播报.exe
UNINSTALL_KEY='HKLM\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\quendal'
RUN_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
MSGBOX_TITLE=信息：
MSG_ADMIN=请用管理员模式,运行本安装程序！
MSG_RUNNING=检测到Varnelo收款播报正在运行,是否结束Varnelo收款播报后进行安装
MSG_FAILED=安装失败,请关闭正在运行的Varnelo收款播报或更换安装位置后重试！
PAGE_Y=252
# Page 1: quick install "an", agreement "xy", custom-install label "标签EX2"
AT_QUICK_INSTALL="280 $((PAGE_Y + 83))"
AT_AGREEMENT="$((10 + 10)) $((PAGE_Y + 132 + 12))"
AT_CUSTOM_LABEL="$((463 + 37)) $((PAGE_Y + 132 + 12))"
# Page 2: folder field "编辑框1", the three option boxes (their box is at the left), back
# "fx", install now "anz"
AT_FOLDER_FIELD="$((16 + 237)) $((PAGE_Y + 52 + 13))"
AT_DESKTOP_BOX="$((16 + 8)) $((PAGE_Y + 92 + 12))"
AT_MENU_BOX="$((116 + 8)) $((PAGE_Y + 92 + 12))"
AT_AUTORUN_BOX="$((232 + 8)) $((PAGE_Y + 92 + 12))"
AT_BACK="$((332 + 47)) $((PAGE_Y + 117 + 18))"
AT_INSTALL_NOW="$((441 + 47)) $((PAGE_Y + 117 + 18))"
# Page 4: "立即体验"
AT_LAUNCH="$((164 + 116)) $((PAGE_Y + 56 + 28))"
# The close button at the right end of the skin's title area.
AT_CLOSE="540 18"
# A control that only its page shows: left top width height in the client area.
PAGE_MARK=("" "132 $((PAGE_Y + 47)) 296 72" "441 $((PAGE_Y + 117)) 94 36" "8 $((PAGE_Y + 83)) 543 16"
  "164 $((PAGE_Y + 56)) 232 56")

# The archive unit writes each file under its name followed by this until it is whole.
UNPACKING_SUFFIX=.~unzip

E2E_CASE=""
E2E_DIR=""
E2E_FAILED=0
E2E_OWN_XVFB=0
SETUP_PID=""
SETUP_WID=""
E2E_PIDS=()
SMALL_DRIVES=()

log() { printf '[%s %s] %s\n' "$E2E_CASE" "$(date +%T.%3N)" "$*"; }

fail() {
  log "FAIL: $*"
  E2E_FAILED=1
  shot "FAILED-$E2E_CASE" || true
  exit 1
}

check() {  # check <description> <command...>: the command must succeed
  local what=$1
  shift
  if "$@"; then log "ok: $what"; else fail "$what"; fi
}

expect_eq() {  # expect_eq <description> <expected> <actual>
  if [ "$2" == "$3" ]; then log "ok: $1"; else fail "$1: expected [$2], got [$3]"; fi
}

wine_run() { "$VARNELO_WINE64" "$@" </dev/null 2>/dev/null; }
wine_quiet() { "$VARNELO_WINE64" "$@" </dev/null >/dev/null 2>&1; }

# ---- the case's own prefix -------------------------------------------------------------

e2e_begin() {  # e2e_begin <case name>
  E2E_CASE=$1
  E2E_DIR=$E2E_BIN/e2e/cases/$E2E_CASE
  trap e2e_end EXIT
  trap 'exit 130' INT TERM
  [ -f "$E2E_TEMPLATE/prefix/.varnelo-ready" ] || fail "no template prefix: run tests/e2e/template.sh"
  [ -f "$E2E_BIN/VarneloSetup.exe" ] || fail "no $E2E_BIN/VarneloSetup.exe"
  if [ -z "${DISPLAY:-}" ]; then
    xvfb_start || fail "no X display"
    E2E_OWN_XVFB=1
  fi
  mkdir -p "$E2E_SHOTS"
  # An earlier run of this case that was killed may have left its wineserver behind.
  if [ -d "$E2E_DIR/prefix" ]; then
    WINEPREFIX="$E2E_DIR/prefix" "$VARNELO_WINESERVER" -k </dev/null >/dev/null 2>&1
  fi
  rm -rf "$E2E_DIR"
  mkdir -p "$E2E_DIR/home"
  cp -a "$E2E_TEMPLATE/prefix" "$E2E_DIR/prefix" || fail "cannot copy the template prefix"
  # The template's user folders (Desktop, Documents, ...) point to the template's HOME.
  local link
  while IFS= read -r link; do
    [ "$(readlink "$link")" = "$E2E_TEMPLATE/home" ] && ln -sfn "$E2E_DIR/home" "$link"
  done < <(find "$E2E_DIR/prefix/drive_c/users" -type l)
  wine_env_exports "$E2E_DIR"
  unset WINEDLLOVERRIDES
  USER_DIR=$E2E_DIR/prefix/drive_c/users/$(basename "$(dirname "$(find "$E2E_DIR/prefix/drive_c/users" -maxdepth 2 -name Desktop | head -n 1)")")
  DESKTOP_DIR=$(readlink -f "$USER_DIR/Desktop")
  PROGRAMS_DIR="$USER_DIR/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  # Where the setup installs by default: the documents folder followed by the product name.
  DEFAULT_FOLDER="C:\\users\\$(basename "$USER_DIR")\\Documents\\$PRODUCT"
  # Started with every stream on /dev/null: Wine's services inherit the first streams.
  "$VARNELO_WINESERVER" -p </dev/null >/dev/null 2>&1
  wine_quiet cmd /c exit
  log "prefix ready in $E2E_DIR"
}

e2e_end() {
  local status=$?
  [ "$E2E_FAILED" = 1 ] && status=1
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  if [ -n "$E2E_DIR" ] && [ -n "${WINEPREFIX:-}" ]; then
    "$VARNELO_WINESERVER" -k </dev/null >/dev/null 2>&1
    "$VARNELO_WINESERVER" -w </dev/null >/dev/null 2>&1
  fi
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  local drive
  for drive in "${SMALL_DRIVES[@]}"; do
    wine_env_small_drive_release "${drive#* }" "${drive%% *}"
    rmdir "${drive#* }" 2>/dev/null
  done
  [ "$E2E_OWN_XVFB" = 1 ] && xvfb_stop
  if [ -n "$E2E_DIR" ]; then
    if [ "$status" != 0 ] && [ "${VARNELO_E2E_KEEP:-0}" = 1 ]; then
      log "kept $E2E_DIR"
    else
      rm -rf "$E2E_DIR"
    fi
  fi
  [ "$status" = 0 ] && log "PASSED"
  exit "$status"
}

# A small drive for the case: a tmpfs of <size> (mount's size=) mapped as drive <letter>:,
# unmounted when the case ends. SMALL_DRIVE is its Linux folder.
small_drive() {  # small_drive <letter> <size>
  SMALL_DRIVE=$E2E_BIN/e2e/drives/$E2E_CASE-$1
  SMALL_DRIVES+=("$1 $SMALL_DRIVE")
  wine_env_small_drive "$SMALL_DRIVE" "$1" "$2" || fail "cannot mount a small drive as $1:"
  log "drive $1: is a tmpfs of $2"
}

# A file of random bytes, its folder made when missing; prints its checksum.
random_file() {  # random_file <path> <bytes>
  mkdir -p "$(dirname "$1")"
  head -c "$2" /dev/urandom >"$1" && checksum "$1"
}

checksum() { sha256sum <"$1" 2>/dev/null; }

# Windows path of a file under the prefix's drive C, or of any Linux path (drive Z).
win_path() {
  local p=$1 c=$E2E_DIR/prefix/drive_c
  case "$p" in
    "$c"/*) p="C:${p#"$c"}" ;;
    *) p="Z:$p" ;;
  esac
  printf '%s' "${p//\//\\}"
}

# ---- what the user sees ----------------------------------------------------------------

look() { wine_run "$E2E_BIN/e2e_look.exe" "$@"; }

# e2e_look's wait for something that only the setup can show; it gives up as soon as the
# setup process has ended, since a setup that crashed shows nothing more.
look_at_setup() {  # look_at_setup <e2e_look arguments...>: its answer is dropped
  "$VARNELO_WINE64" "$E2E_BIN/e2e_look.exe" "$@" </dev/null >/dev/null 2>&1 &
  local looking=$!
  while kill -0 "$looking" 2>/dev/null; do
    if [ -n "$SETUP_PID" ] && ! kill -0 "$SETUP_PID" 2>/dev/null; then
      kill "$looking" 2>/dev/null
      wait "$looking"
      log "the setup process has ended"
      return 1
    fi
    sleep 0.1
  done
  wait "$looking"
}

window_shows() {  # window_shows <title> [timeout_ms]
  local status until=$((SECONDS + ${2:-0} / 1000))
  # e2e_look has been seen to end at once, seldom, while the setup's own process ended; only
  # its timeout counts as an answer.
  while :; do
    look window "$1" "${2:-0}" >/dev/null && return 0
    status=$?
    [ "$SECONDS" -lt "$until" ] || return 1
    log "e2e_look ended early (status $status); looking again"
  done
}

shot() {  # shot <name>: a screenshot of the whole screen
  /usr/bin/import -window root "$E2E_SHOTS/$1.png" 2>/dev/null && log "screenshot $E2E_SHOTS/$1.png"
}

# The progress page shows only while the payload unpacks, a fraction of a second: e2e_look
# watches for it from before the click and takes the screenshot while it shows.
CATCH_PID=""
catch_page_start() {  # catch_page_start <page> <name>
  CATCH_NAME=$2
  rm -f "$E2E_DIR/catch.bmp" "$E2E_DIR/catch.bmp.watching"
  wine_run "$E2E_BIN/e2e_look.exe" catch Lorv "${PAGE_MARK[$1]}" 60000 "$(win_path "$E2E_DIR/catch.bmp")" &
  CATCH_PID=$!
  E2E_PIDS+=("$CATCH_PID")
  wait_for 20 test -e "$E2E_DIR/catch.bmp.watching" || log "e2e_look is not watching yet"
}

catch_page_end() {  # status 1 when the page never showed
  wait "$CATCH_PID" || return 1
  if /usr/bin/convert "$E2E_DIR/catch.bmp" "$E2E_SHOTS/$CATCH_NAME.png" 2>/dev/null; then
    log "screenshot $E2E_SHOTS/$CATCH_NAME.png"
  fi
}

# The page that shows: the one whose mark control is visible; 0 when none is.
current_page() {
  local controls n
  controls=$(look controls Lorv) || { echo 0; return; }
  for n in 1 2 3 4; do
    if grep -q "^${PAGE_MARK[$n]} " <<<"$controls"; then echo "$n"; return; fi
  done
  echo 0
}

# A press within the double-click time after a page showed is no click on that page's
# controls, so a person's next click comes later than that (500 ms in a new prefix).
AFTER_PAGE_CHANGE=0.8

wait_page() {  # wait_page <page> [seconds]
  if look_at_setup control Lorv "${PAGE_MARK[$1]}" "$((${2:-20} * 1000))"; then
    sleep "$AFTER_PAGE_CHANGE"
    return 0
  fi
  log "page $(current_page) shows, not $1"
  return 1
}

# The colour of one pixel of the screen, at a point of the setup window's client area.
pixel_at() {  # pixel_at "<x> <y>"
  local geo x y
  read -r x y <<<"$*"
  geo=$(look window Lorv 0) || return 1
  # shellcheck disable=SC2086
  set -- "$x" "$y" $geo
  /usr/bin/import -window root -crop "1x1+$(($4 + $1))+$(($5 + $2))" +repage txt:- 2>/dev/null |
    sed -n 's/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}

# ---- the setup program -----------------------------------------------------------------

# Puts the setup program into a folder of its own on drive C, as a download would, under
# the file name SETUP_NAME.
SETUP_NAME=VarneloSetup.exe
install_setup_copy() {
  mkdir -p "$E2E_DIR/prefix/drive_c/setup"
  cp "$E2E_BIN/VarneloSetup.exe" "$E2E_DIR/prefix/drive_c/setup/$SETUP_NAME"
}

start_setup() {  # start_setup [VAR=value ...]: environment for the setup process only
  [ -f "$E2E_DIR/prefix/drive_c/setup/$SETUP_NAME" ] || install_setup_copy
  (cd "$E2E_DIR/prefix/drive_c/setup" && exec env "$@" "$VARNELO_WINE64" "C:\\setup\\$SETUP_NAME") \
    </dev/null >>"$E2E_DIR/setup.log" 2>&1 &
  SETUP_PID=$!
  E2E_PIDS+=("$SETUP_PID")
  log "setup started (pid $SETUP_PID)"
}

# Waits for the setup window and finds it with xdotool.
find_setup_window() {
  look_at_setup window Lorv 30000 || fail "the setup window 'Lorv' did not appear"
  SETUP_WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lorv$' | head -n 1)
  [ -n "$SETUP_WID" ] || fail "xdotool finds no window 'Lorv'"
}

# Starts the setup and goes on to the options page, as a user who wants to choose does.
start_setup_on_options_page() {  # start_setup_on_options_page [start_setup arguments]
  start_setup "$@"
  find_setup_window
  check "the welcome page shows" wait_page 1
  click "$AT_CUSTOM_LABEL"
  check "the options page shows" wait_page 2
}

click() {  # click "<x> <y>": a left click at a point of the setup window's client area
  local x y
  read -r x y <<<"$*"
  # No --sync: it waits for a motion, and there is none when the pointer is already there.
  xdotool mousemove --window "$SETUP_WID" "$x" "$y" sleep 0.05 click 1 || fail "xdotool click at $x,$y"
  sleep 0.15
}

double_click() {  # double_click "<x> <y>": two quick clicks at one point, as a hurried user makes
  local x y
  read -r x y <<<"$*"
  xdotool mousemove --window "$SETUP_WID" "$x" "$y" sleep 0.05 click --repeat 2 --delay 80 1 ||
    fail "xdotool double-click at $x,$y"
  sleep 0.15
}

# Moves the pointer over the picture, where no control reacts to it.
pointer_away() { xdotool mousemove --window "$SETUP_WID" 280 140 sleep 0.1; }

type_text() { xdotool type --delay 20 -- "$1"; }
key() { xdotool key --delay 30 "$@"; }

# Replaces the folder field's text as a user does: click into it, select all, type.
type_folder() {
  click "$AT_FOLDER_FIELD"
  key End shift+Home BackSpace
  type_text "$1"
  sleep 0.2
}

folder_field() { look edit Lorv; }

# Waits for the setup process to end; SETUP_EXIT is its exit code (255 stands for -1), or
# "timeout".
SETUP_EXIT=""
wait_setup_exit() {  # wait_setup_exit [seconds]
  local deadline=$((SECONDS + ${1:-30}))
  SETUP_EXIT=timeout
  while kill -0 "$SETUP_PID" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
  wait "$SETUP_PID"
  SETUP_EXIT=$?
}

# ---- message boxes ---------------------------------------------------------------------

# Waits for the message box, checks its text, takes its screenshot.
expect_message() {  # expect_message <text> <screenshot name>
  look_at_setup window "$MSGBOX_TITLE" 20000 || fail "no message box '$MSGBOX_TITLE' (expected: $1)"
  sleep 0.3
  local text
  text=$(look text "$MSGBOX_TITLE")
  expect_eq "message box text" "$1" "$text"
  shot "$2"
}

# Clicks a button of the message box: 1 OK, 2 Cancel.
answer_message() {  # answer_message <button id>
  local x y
  read -r x y < <(look button "$MSGBOX_TITLE" "$1") || fail "the message box has no button $1"
  xdotool mousemove "$x" "$y" sleep 0.05 click 1
  look gone "$MSGBOX_TITLE" 10000 || fail "the message box stays after its button $1"
}

no_message_within() {  # no_message_within <seconds>
  ! look window "$MSGBOX_TITLE" "$(($1 * 1000))" >/dev/null
}

# ---- the outcome -----------------------------------------------------------------------

# Reads every value of a registry key: REG_DATA[name] and REG_TYPE[name], the default
# value under the name "(default)". Status 1 when the key is missing.
declare -A REG_DATA REG_TYPE
reg_read_key() {  # reg_read_key <key>
  REG_DATA=() REG_TYPE=()
  local out line re='^    (.+)    (REG_[A-Z_]+)(    (.*))?$'
  out=$(wine_run reg query "$1" | iconv -f GBK -t UTF-8 | tr -d '\r')
  grep -q '^HKEY_' <<<"$out" || return 1
  while IFS= read -r line; do
    [[ $line =~ $re ]] || continue
    local name=${BASH_REMATCH[1]} type=${BASH_REMATCH[2]} data=${BASH_REMATCH[4]-}
    case "$name" in "("*")") name="(default)" ;; esac
    REG_DATA[$name]=$data
    REG_TYPE[$name]=$type
  done <<<"$out"
}

reg_value() {  # reg_value <key> <name>: the data, status 1 when key or value is missing
  reg_read_key "$1" || return 1
  [ -n "${REG_TYPE[$2]+set}" ] || return 1
  printf '%s' "${REG_DATA[$2]}"
}

reg_key_exists() { wine_quiet reg query "$1"; }

# Does a shortcut file point at the target? The link keeps the target path in the ANSI
# code page.
link_points_to() {  # link_points_to <lnk file> <windows target path>
  [ -f "$1" ] || return 1
  local ansi
  ansi=$(printf '%s' "$2" | iconv -f UTF-8 -t GBK) || return 1
  LC_ALL=C grep -qaF -- "$ansi" "$1"
}

# The payload's files as the build packed them.
PAYLOAD_FILES=$E2E_BIN/payload/files

expect_product_files() {  # expect_product_files <linux folder>: every packed file unpacked intact
  local f name
  for f in "$PAYLOAD_FILES"/*; do
    name=$(basename "$f")
    [ "$name" = sql.db ] && continue
    cmp -s "$f" "$1/$name" || fail "$name in $1 differs from the packed file"
  done
  log "ok: the product's files in $1"
}

# The Linux path of a Windows path on drive C.
linux_path() {  # linux_path <C:\...>
  local p=${1#[Cc]:}
  p=${p//\\//}
  printf '%s' "$E2E_DIR/prefix/drive_c$p"
}

# The quick install from the welcome page: the finish page, the product's files, the
# Uninstall entry.
quick_install_completes() {  # quick_install_completes <windows install folder>: on the welcome page
  click "$AT_QUICK_INSTALL"
  check "the finish page shows" wait_page 4 120
  expect_product_files "$(linux_path "$1")"
  expect_registered "$1"
}

# The Uninstall entry complete for an install into the folder.
expect_registered() {  # expect_registered <windows install folder>
  local folder=$1 exe size
  exe=$(linux_path "$folder")/$PRODUCT_EXE
  reg_read_key "$UNINSTALL_KEY" || fail "no Uninstall entry"
  expect_registry_value "(default)" REG_SZ ""
  expect_registry_value DisplayIcon REG_SZ "$folder\\$PRODUCT_EXE"
  expect_registry_value DisplayName REG_SZ "$PRODUCT"
  expect_registry_value DisplayVersion REG_SZ "1.0.0.0"
  expect_registry_value Publisher REG_SZ "Varnelo"
  expect_registry_value UninstallString REG_SZ "\"$folder\\Uninstall.exe\""
  expect_registry_value NoModify REG_DWORD 0x1
  expect_registry_value NoRepair REG_DWORD 0x1
  size=$(stat -c %s "$exe") || fail "no $exe"
  expect_registry_value EstimatedSize REG_DWORD "$(printf '0x%x' $(((size + 512) / 1024)))"
}

expect_registry_value() {  # expect_registry_value <name> <type> <data>, after reg_read_key
  [ -n "${REG_TYPE[$1]+set}" ] || fail "no registry value '$1'"
  expect_eq "registry value '$1'" "$2 $3" "${REG_TYPE[$1]} ${REG_DATA[$1]}"
}

expect_nothing_registered() {
  if reg_key_exists "$UNINSTALL_KEY"; then fail "an Uninstall entry was written"; fi
  if reg_value "$RUN_KEY" quendal >/dev/null; then fail "an autorun value was written"; fi
  log "ok: nothing registered"
}

# The three shortcuts and the autorun value, all present or all absent.
expect_shortcuts_and_autorun() {  # expect_shortcuts_and_autorun <windows install folder> yes|no
  local folder=$1 group="$PROGRAMS_DIR/$PRODUCT"
  if [ "$2" = yes ]; then
    check "desktop shortcut to the product" link_points_to "$DESKTOP_DIR/$PRODUCT.lnk" "$folder\\$PRODUCT_EXE"
    check "start-menu shortcut to the product" link_points_to "$group/$PRODUCT.lnk" "$folder\\$PRODUCT_EXE"
    check "start-menu shortcut to the uninstaller" link_points_to "$group/卸载$PRODUCT.lnk" "$folder\\Uninstall.exe"
    expect_eq "files in the start-menu group" 2 "$(find "$group" -mindepth 1 | wc -l)"
    expect_eq "autorun value" "\"$folder\\$PRODUCT_EXE\"" "$(reg_value "$RUN_KEY" quendal)"
  else
    check "no desktop shortcut" test ! -e "$DESKTOP_DIR/$PRODUCT.lnk"
    check "no start-menu group" test ! -e "$group"
    if reg_value "$RUN_KEY" quendal >/dev/null; then fail "an autorun value was written"; fi
    log "ok: no autorun value"
  fi
}

# Starts the product from the default install folder, as an earlier install left it.
PRODUCT_PID=""
start_running_copy() {
  local folder
  folder=$(linux_path "$DEFAULT_FOLDER")
  mkdir -p "$folder"
  cp "$PAYLOAD_FILES/$PRODUCT_EXE" "$folder/"
  (cd "$folder" && exec "$VARNELO_WINE64" "$(win_path "$folder/$PRODUCT_EXE")") </dev/null >>"$E2E_DIR/product.log" 2>&1 &
  PRODUCT_PID=$!
  E2E_PIDS+=("$PRODUCT_PID")
  look window "$PRODUCT" 30000 >/dev/null || fail "the product's window did not appear"
  log "the product runs (pid $PRODUCT_PID)"
}

# Starts one more copy of the product from the default install folder and waits until it
# handles its messages; "deny-terminate" makes it one that no other program can end.
# PRODUCT_IDS collects the copies' Windows process ids.
PRODUCT_IDS=()
start_product_copy() {  # start_product_copy [deny-terminate]
  local folder id
  folder=$(linux_path "$DEFAULT_FOLDER")
  mkdir -p "$folder"
  [ -f "$folder/$PRODUCT_EXE" ] || cp "$PAYLOAD_FILES/$PRODUCT_EXE" "$folder/"
  # Into a file, not a pipe: the copy inherits the stream and would keep a pipe open.
  wine_run "$E2E_BIN/e2e_start_copy.exe" "$DEFAULT_FOLDER\\$PRODUCT_EXE" "$@" >"$E2E_DIR/copy-id" ||
    fail "cannot start a copy of the product"
  id=$(tr -d '\r\n' <"$E2E_DIR/copy-id")
  PRODUCT_IDS+=("$id")
  log "a copy of the product runs (id $id${1:+, $1})"
}

wait_for() {  # wait_for <seconds> <command...>
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}
