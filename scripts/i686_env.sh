# shellcheck shell=bash
# Sourced: the environment that runs the i686 build. This machine's kernel runs no 32-bit
# code, so a Debian chroot (made once, cached in <build>/i686-env/root) holds 64-bit Wine,
# which runs natively, and 32-bit Wine, which runs under qemu-i386's user-mode emulation.
#   i686_env_make       make the chroot if it is missing (needs root; about 2 minutes)
#   i686_env_clear      end the processes that killed runs left behind, and with them
#                       their mount namespaces (i686_env_up removes their binfmt entries)
#   i686_env_up         register qemu-i386 for 32-bit programs and mount what Wine needs
#                       into the chroot; call it in a mount namespace of the run's own
#                       (unshare -m), so that no mount outlives the run
#   i686_env_down       end the run's other processes, then undo i686_env_up
# A run is one session: VARNELO_I686_SESSION holds the pid of the shell that runs it, and
# every process the run starts, Wine's in the chroot too, inherits it.
# VARNELO_WINE64 and VARNELO_WINESERVER then name wrappers that run Wine in the chroot.
# Everything in the chroot comes from Debian's packages, from the archive that this
# machine's own apt sources name.

I686_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
I686_BUILD=$(realpath -m "${VARNELO_BUILD_DIR:-$I686_SRC/build}")
export VARNELO_I686_ROOT=${VARNELO_I686_ROOT:-$I686_BUILD/i686-env/root}
export VARNELO_WINE64=$I686_SRC/scripts/i686/wine64
export VARNELO_WINESERVER=$I686_SRC/scripts/i686/wineserver
. "$I686_SRC/scripts/debian_sources.sh"

# Bump when the chroot's contents change: an older chroot is then made anew.
I686_ENV_STAMP="4 wine wine64 wine32:i386 qemu-user(backports) locales fonts-wqy-microhei fault_trapno"
I686_BINFMT_DIR=/proc/sys/fs/binfmt_misc
I686_BINFMT_NAME=""
I686_BINFMT_MOUNTED=0
I686_MOUNTS=()

i686_log() { printf 'i686-env: %s\n' "$*" >&2; }

i686_in_root() {  # i686_in_root <root> <command...>: a command in the chroot, clean environment
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"
}

# Nothing may be mounted below a folder that is about to be removed.
i686_has_mounts() {  # i686_has_mounts <dir>
  awk -v d="$1" '$5 == d || index($5, d "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo
}

# ---- binfmt_misc -----------------------------------------------------------------------

i686_binfmt_register() {  # i686_binfmt_register <qemu-i386 path>
  if [ ! -e "$I686_BINFMT_DIR/register" ]; then
    mount -t binfmt_misc binfmt_misc "$I686_BINFMT_DIR" || { i686_log "cannot mount binfmt_misc"; return 1; }
    I686_BINFMT_MOUNTED=1
  fi
  # Entries left by runs that were killed before they could remove theirs.
  local entry pid
  for entry in "$I686_BINFMT_DIR"/varnelo-i386-*; do
    [ -e "$entry" ] || continue
    pid=${entry##*-}
    kill -0 "$pid" 2>/dev/null || echo -1 >"$entry" 2>/dev/null || true
  done
  I686_BINFMT_NAME=varnelo-i386-$$
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  # F: the kernel opens the emulator now, so it is found from inside the chroot too.
  printf ':%s:M::%s:%s:%s:F' "$I686_BINFMT_NAME" "$magic" "$mask" "$1" >"$I686_BINFMT_DIR/register" ||
    { i686_log "cannot register $1 for 32-bit programs"; I686_BINFMT_NAME=""; return 1; }
  grep -qx enabled "$I686_BINFMT_DIR/$I686_BINFMT_NAME" ||
    { i686_log "the registration of $1 is not enabled"; return 1; }
}

i686_binfmt_unregister() {
  if [ -n "$I686_BINFMT_NAME" ] && [ -e "$I686_BINFMT_DIR/$I686_BINFMT_NAME" ]; then
    echo -1 >"$I686_BINFMT_DIR/$I686_BINFMT_NAME" || true
  fi
  I686_BINFMT_NAME=""
  if [ "$I686_BINFMT_MOUNTED" = 1 ]; then
    umount "$I686_BINFMT_DIR" 2>/dev/null || true
    I686_BINFMT_MOUNTED=0
  fi
}

# ---- mounts ----------------------------------------------------------------------------

i686_mount() {  # i686_mount <mount args...> <target>: remembered for i686_unmount_all
  local target=${*: -1}
  mkdir -p "$target"
  mount "$@" || { i686_log "cannot mount $target"; return 1; }
  I686_MOUNTS+=("$target")
}

i686_mount_system() {  # i686_mount_system <root>: what apt and Wine need of the system
  local root=$1
  i686_mount -t proc proc "$root/proc" &&
    i686_mount -t sysfs sysfs "$root/sys" &&
    i686_mount --rbind /dev "$root/dev" &&
    mount --make-rslave "$root/dev"
}

i686_unmount_all() {
  local i
  for ((i = ${#I686_MOUNTS[@]} - 1; i >= 0; i--)); do
    umount -R "${I686_MOUNTS[$i]}" 2>/dev/null || umount -l "${I686_MOUNTS[$i]}" 2>/dev/null || true
  done
  I686_MOUNTS=()
}

# ---- making the chroot -----------------------------------------------------------------

i686_env_ready() { [ "$(cat "$VARNELO_I686_ROOT/.varnelo-ready" 2>/dev/null)" = "$I686_ENV_STAMP" ]; }

i686_env_make() {
  i686_env_ready && return 0
  [ "$(id -u)" = 0 ] || { i686_log "making the chroot needs root"; return 1; }
  local started=$SECONDS
  local root=$VARNELO_I686_ROOT codename mirror
  local work=$root.partial
  codename=$(debian_codename)
  mirror=$(debian_mirror "$codename") || { i686_log "no Debian archive for $codename in this machine's apt sources"; return 1; }
  for d in "$root" "$work"; do
    if i686_has_mounts "$d"; then i686_log "$d has mounts; not touching it"; return 1; fi
  done
  rm -rf "$work"
  mkdir -p "$(dirname "$work")"
  i686_log "making the chroot in $root (from $codename)"
  # The rest runs in a mount namespace of its own: its mounts end with it.
  # shellcheck disable=SC2016
  unshare -m --propagation private bash -c '. "$1" && i686_make_in_namespace "$2" "$3" "$4"' \
    _ "${BASH_SOURCE[0]}" "$work" "$codename" "$mirror" || { i686_log "making the chroot failed"; return 1; }
  rm -rf "$root"
  mv "$work" "$root"
  i686_log "chroot made in $((SECONDS - started)) s"
}

i686_make_in_namespace() {  # <dir> <codename> <mirror>
  local work=$1 codename=$2 mirror=$3
  trap 'i686_binfmt_unregister; i686_unmount_all' EXIT
  # Everything 64-bit in one apt run; bookworm's own qemu 7.2 is too slow for Wine and
  # crashes at random, so qemu-user comes from backports.
  mmdebstrap --mode=root --variant=minbase --architectures=amd64,i386 --skip=cleanup/apt/lists \
    --aptopt='APT::Install-Recommends "false"' \
    --include="qemu-user/$codename-backports,wine,wine64,locales,fonts-wqy-microhei" \
    "$codename" "$work" "deb $mirror $codename main" "deb $mirror $codename-backports main" >"$work.log" 2>&1 ||
    { tail -n 20 "$work.log" >&2; i686_log "mmdebstrap failed (log: $work.log)"; return 1; }
  # No services start in the chroot while packages install.
  printf '#!/bin/sh\nexit 101\n' >"$work/usr/sbin/policy-rc.d"
  chmod +x "$work/usr/sbin/policy-rc.d"
  i686_mount_system "$work" || return 1
  local apt=(apt-get -q -y --no-install-recommends -o Dpkg::Use-Pty=0)
  # 32-bit Wine's packages run 32-bit programs as they install.
  {
    i686_binfmt_register "$work/usr/bin/qemu-i386" &&
      i686_in_root "$work" "${apt[@]}" install wine32:i386
  } >>"$work.log" 2>&1 || { tail -n 30 "$work.log" >&2; i686_log "installing wine32:i386 failed (log: $work.log)"; return 1; }
  echo 'zh_CN.UTF-8 UTF-8' >"$work/etc/locale.gen"
  i686_in_root "$work" locale-gen >>"$work.log" 2>&1 || { i686_log "locale-gen failed"; return 1; }
  local lib=$work/opt/varnelo/lib
  mkdir -p "$lib/i386-linux-gnu" "$lib/x86_64-linux-gnu"
  gcc -m32 -O2 -Wall -Wextra -shared -fPIC -o "$lib/i386-linux-gnu/libfault_trapno.so" \
    "$I686_SRC/scripts/i686/fault_trapno.c" || { i686_log "cannot build the fault-number shim"; return 1; }
  # The 64-bit processes get an empty twin, so one LD_PRELOAD serves both.
  gcc -shared -fPIC -o "$lib/x86_64-linux-gnu/libfault_trapno.so" -x c /dev/null || return 1
  i686_in_root "$work" apt-get clean
  echo "$I686_ENV_STAMP" >"$work/.varnelo-ready"
}

# ---- a run's processes -----------------------------------------------------------------

I686_PIDS=()

# I686_PIDS: the processes of the session <session> (but this shell), or with "killed" those
# of sessions whose shell is gone; processes in the chroot that carry no session count as
# both. Only builtins here: a helper process would find itself.
i686_find_processes() {  # i686_find_processes <session>|killed
  local want=$1 dir pid session entry env
  I686_PIDS=()
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ] && continue
    { mapfile -d '' -t env <"$dir/environ"; } 2>/dev/null || continue
    session=""
    for entry in "${env[@]}"; do
      [[ $entry == VARNELO_I686_SESSION=* ]] && { session=${entry#*=}; break; }
    done
    if [ -z "$session" ]; then
      [ "$dir/root" -ef "$VARNELO_I686_ROOT" ] || continue
    elif [ "$want" = killed ]; then
      kill -0 "$session" 2>/dev/null && continue
    else
      [ "$session" = "$want" ] || continue
    fi
    I686_PIDS+=("$pid")
  done
}

# Asks each process once to end (SIGTERM: the cases and the test shells then stop their own
# Wine processes), ends what is left after 5 s with SIGKILL, and returns once none is left.
i686_stop_processes() {  # i686_stop_processes <session>|killed
  local -A asked=()
  local pid deadline=$((SECONDS + 5)) limit=$((SECONDS + 20))
  while i686_find_processes "$1" && [ ${#I686_PIDS[@]} -gt 0 ]; do
    if [ $SECONDS -ge $limit ]; then i686_log "still running: ${I686_PIDS[*]}"; return 1; fi
    for pid in "${I686_PIDS[@]}"; do
      if [ $SECONDS -ge $deadline ]; then
        kill -KILL "$pid" 2>/dev/null || true
      elif [ -z "${asked[$pid]:-}" ]; then
        asked[$pid]=1
        kill -TERM "$pid" 2>/dev/null || true
      fi
    done
    sleep 0.2
  done
}

# A killed run's processes hold its mount namespace and with it its mounts; once they are
# gone, so is the namespace. (Its binfmt entry goes in i686_binfmt_register.)
i686_env_clear() {
  i686_stop_processes killed
}

# ---- a run -----------------------------------------------------------------------------

i686_env_up() {
  local root=$VARNELO_I686_ROOT
  i686_env_ready || { i686_log "no i686 environment in $root: run scripts/make_i686_env.sh"; return 1; }
  [ "$(id -u)" = 0 ] || { i686_log "the i686 environment needs root"; return 1; }
  i686_binfmt_register "$root/usr/bin/qemu-i386" || return 1
  i686_mount_system "$root" || return 1
  # The source tree and the build folder at the same paths inside, and the X display.
  local d
  for d in "$I686_SRC" "$I686_BUILD"; do
    i686_has_mounts "$root$d" || i686_mount --bind "$d" "$root$d" || return 1
  done
  if [ -d /tmp/.X11-unix ]; then i686_mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" || return 1; fi
  # The check that the environment starts at all: a 32-bit program, emulated.
  "$I686_SRC/scripts/i686/run_in_root.sh" /usr/lib/wine/wine --version >/dev/null 2>&1 ||
    { i686_log "32-bit programs do not start in $root"; return 1; }
}

i686_env_down() {
  # Wine's processes use the mounts: they end first.
  if [ -n "${VARNELO_I686_SESSION:-}" ]; then i686_stop_processes "$VARNELO_I686_SESSION" || true; fi
  i686_unmount_all
  i686_binfmt_unregister
}
