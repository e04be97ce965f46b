#!/usr/bin/env bash
# Installs whatever the build and the tests need and is not yet on this Debian 12 machine.
# Idempotent: when everything is present it changes nothing and calls no package manager.
#   install-deps.sh --packaging   also the tools that build and check the Debian packages
#                                 (scripts/build-packages.sh), which ./test.sh uses where present
set -euo pipefail

packages=(
  cmake g++ make pkg-config clang-format help2man
  qt6-base-dev
  libunrar-dev unrar
  libjpeg62-turbo-dev libssl-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libmicrohttpd-dev libsqlite3-dev libpq-dev postgresql
  libpulse-dev
  fonts-liberation2
  xvfb xauth
  tinyproxy iproute2
  pulseaudio pulseaudio-utils
)
# debian/control's Build-Depends beyond the list above are here too (libjpeg-dev).
packaging_tools=(dpkg-dev debhelper lintian appstream desktop-file-utils libjpeg-dev)
case "${1:-}" in
  --packaging) packages+=("${packaging_tools[@]}") ;;
  "") ;;
  *) echo "usage: install-deps.sh [--packaging]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# libunrar lives in Debian's non-free component. Enable it only when no apt source offers it yet,
# in a sources file of our own that reuses the mirror the machine is already configured with.
nonfree_enabled() {
  grep -rhsE '^[[:space:]]*(Components:.*[[:space:]]non-free([[:space:]]|$)|deb[[:space:]].*[[:space:]]non-free([[:space:]]|$))' \
    /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null | grep -q .
}

enable_nonfree() {
  local uri suite
  uri=$(grep -rhsE '^[[:space:]]*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null \
          | awk '{print $2}' | grep -v security | head -n1 || true)
  if [ -z "$uri" ]; then
    uri=$(grep -hsE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list 2>/dev/null \
            | grep -v security | awk '{for (i=2;i<=NF;i++) if ($i !~ /^\[/) {print $i; exit}}' | head -n1 || true)
  fi
  [ -n "$uri" ] || { echo "install-deps: no Debian mirror found in the apt sources" >&2; exit 1; }
  suite=$( . /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  as_root tee /etc/apt/sources.list.d/karvel-non-free.sources >/dev/null <<SRC
Types: deb
URIs: $uri
Suites: $suite $suite-updates
Components: non-free
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
}

nonfree_enabled || enable_nonfree
echo "install-deps: installing ${missing[*]}"
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
