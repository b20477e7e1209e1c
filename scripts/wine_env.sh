# shellcheck shell=bash
# Sourced: the Wine test environment. Every run has its own WINEPREFIX and HOME under the
# build folder, a code page of 936, CJK font replacements, and a warm wineserver.
#   wine_env_prepare <dir>   boot (once) a prefix in <dir>/prefix with HOME <dir>/home;
#                            VARNELO_WINE_NO_CRASH_DEBUGGER=1 starts no debugger on a crash
#   wine_env_start           start a persistent wineserver for the prefix
#   wine_env_stop            stop it
#   xvfb_start / xvfb_stop   a private X display when DISPLAY is unset or VARNELO_XVFB=1
#   wine_env_small_drive <folder> <letter> <size>
#                            mount a tmpfs of <size> (mount's size=) at <folder> and map it as
#                            drive <letter>: of the prefix (root, or sudo); for full disks
#   wine_env_small_drive_release <folder> <letter>   undo it

VARNELO_WINE64=${VARNELO_WINE64:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
VARNELO_WINESERVER=${VARNELO_WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}
export VARNELO_WINE64 VARNELO_WINESERVER

wine_env_exports() {  # $1 dir
  export WINEPREFIX="$1/prefix"
  export HOME="$1/home"
  export LANG=zh_CN.UTF-8
  export WINEDEBUG=-all
  export WINEARCH=win64
  # No desktop-menu entries from the shortcuts the tests make, and no Mono/Gecko prompts.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
  export XDG_RUNTIME_DIR="$1/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

wine_env_prepare() {  # $1 dir
  local dir=$1
  wine_env_exports "$dir"
  if [ ! -f "$WINEPREFIX/.varnelo-ready" ]; then
    rm -rf "$WINEPREFIX"
    WINEDLLOVERRIDES="mscoree,mshtml=" "$VARNELO_WINE64" wineboot -i </dev/null >/dev/null 2>&1
    "$VARNELO_WINESERVER" -w </dev/null >/dev/null 2>&1
    local reg="$dir/fonts.reg"
    {
      printf 'Windows Registry Editor Version 5.00\r\n\r\n'
      # Without a window manager (Xvfb), managed windows make Wine wait on every close.
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
      if [ "${VARNELO_WINE_NO_CRASH_DEBUGGER:-0}" = 1 ]; then
        local view
        for view in "" "\\WOW6432Node"; do
          printf '[HKEY_LOCAL_MACHINE\\Software%s\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\r\n' "$view"
          printf '"Debugger"=""\r\n\r\n'
        done
      fi
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
      for face in 宋体 微软雅黑 @微软雅黑 SimSun "Microsoft YaHei"; do
        case "$face" in @*) target="@WenQuanYi Micro Hei" ;; *) target="WenQuanYi Micro Hei" ;; esac
        printf '"%s"="%s"\r\n' "$face" "$target"
      done
    } | iconv -f UTF-8 -t UTF-16 > "$reg"
    "$VARNELO_WINE64" regedit /S "$reg" </dev/null >/dev/null 2>&1
    "$VARNELO_WINESERVER" -w </dev/null >/dev/null 2>&1
    touch "$WINEPREFIX/.varnelo-ready"
  fi
  # Drive V: is a folder of the test environment, for installs into a drive's root.
  mkdir -p "$dir/drive-v"
  ln -sfn "$dir/drive-v" "$WINEPREFIX/dosdevices/v:"
}

wine_env_start() {
  "$VARNELO_WINESERVER" -p </dev/null >/dev/null 2>&1
  # A first process brings up the prefix's services with our pipes closed.
  "$VARNELO_WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_env_stop() {
  "$VARNELO_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
}

xvfb_start() {
  if [ -n "${DISPLAY:-}" ] && [ "${VARNELO_XVFB:-0}" != 1 ]; then return 0; fi
  # Xvfb picks a free display itself and writes its number once it serves it: a run that
  # checked the lock files first and started Xvfb later could take another run's display.
  local numfile n="" deadline=$((SECONDS + 30))
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numfile" </dev/null >/dev/null 2>&1 &
  VARNELO_XVFB_PID=$!
  while [ $SECONDS -lt $deadline ] && kill -0 "$VARNELO_XVFB_PID" 2>/dev/null; do
    # Read once the line is complete: a number read while it is written would be cut short.
    if [ "$(wc -l <"$numfile")" -ge 1 ]; then
      n=$(head -n 1 "$numfile")
      break
    fi
    sleep 0.1
  done
  rm -f "$numfile"
  [[ $n =~ ^[0-9]+$ ]] || n=""
  if [ -z "$n" ]; then
    xvfb_stop
    echo "xvfb_start: no display" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

xvfb_stop() {
  if [ -n "${VARNELO_XVFB_PID:-}" ]; then kill "$VARNELO_XVFB_PID" 2>/dev/null || true; wait "$VARNELO_XVFB_PID" 2>/dev/null || true; fi
  VARNELO_XVFB_PID=""
}

wine_env_small_drive() {  # <folder> <letter> <size>
  local folder=$1 letter=$2 size=$3 sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  # What a run that was killed left mounted goes first.
  wine_env_small_drive_release "$folder" "$letter"
  mkdir -p "$folder"
  $sudo mount -t tmpfs -o "size=$size,uid=$(id -u),gid=$(id -g),mode=0755" varnelo-small-drive "$folder" || return 1
  ln -sfn "$folder" "$WINEPREFIX/dosdevices/$letter:"
}

wine_env_small_drive_release() {  # <folder> <letter>
  local folder=$1 letter=$2 sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  rm -f "$WINEPREFIX/dosdevices/$letter:"
  if mountpoint -q "$folder" 2>/dev/null; then
    # A process that has only just ended may still hold a file there for a moment.
    $sudo umount "$folder" 2>/dev/null || $sudo umount -l "$folder"
  fi
}
