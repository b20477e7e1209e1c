#!/usr/bin/env bash
# Installs everything the build and the tests need. Safe to run again.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/debian_sources.sh"
codename=$(debian_codename)
src_list=/etc/apt/sources.list.d/varnelo-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  # The source entry uses the archive that this machine's own entry names.
  mirror=$(debian_mirror "$codename") || { echo "setup: no Debian entry for $codename in the apt sources" >&2; exit 1; }
  $SUDO tee "$src_list" >/dev/null <<SRC
Types: deb-src
URIs: ${mirror}
Suites: ${codename}
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi

packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  cmake ninja-build g++ dpkg-dev
  googletest
  wine wine64
  xvfb xdotool imagemagick x11-utils strace
  locales fonts-wqy-microhei
  # The i686 step makes its environment with these on first use.
  mmdebstrap gcc-multilib
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ ! -f /var/lib/apt/lists/.varnelo-src-updated ]; then
  $SUDO apt-get update -q
  $SUDO touch /var/lib/apt/lists/.varnelo-src-updated
fi
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  $SUDO sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi

# zlib's source package (zlib itself and contrib/minizip), fetched once into third_party/.
dest="$root/third_party/zlib"
if [ ! -f "$dest/contrib/minizip/unzip.c" ]; then
  work=$(mktemp -d)
  (cd "$work" && apt-get source --download-only zlib >/dev/null)
  tarball=$(ls "$work"/zlib_*.orig.tar.* | head -n 1)
  rm -rf "$dest" && mkdir -p "$dest"
  tar -xf "$tarball" -C "$dest" --strip-components=1
  rm -rf "$work"
fi
echo "setup: done"
