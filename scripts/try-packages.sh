#!/usr/bin/env bash
# try-packages.sh DEBS_DIR: installs the built packages into a fresh minimal Debian 12 (debootstrap
# into a folder under /tmp, non-free enabled, from this machine's Debian mirror) and checks them
# there as an administrator would: apt-get install brings the dependencies, karvel --version,
# man -w karvel, appstreamcli on the installed metainfo, the service enabled without systemd
# running, and the installed karvel-matchmaker (started by hand on a loopback port, as its unit
# would start it) answering a list request; then a purge. As root; by hand, not from ./test.sh.
set -euo pipefail
debs=$(realpath "${1:?usage: try-packages.sh DEBS_DIR}")
version=$(cd "$(dirname "$0")/.." && dpkg-parsechangelog -SVersion)
mirror=$(grep -rhsE '^[[:space:]]*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' \
           | grep -v security | head -n1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
root=$(mktemp -d /tmp/karvel-try.XXXXXX)
chmod 755 "$root"  # the root of a system: its users must reach their files
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

echo "try-packages: debootstrap bookworm from $mirror into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" > "$root.log" 2>&1 || { tail "$root.log" >&2; exit 1; }
rm -f "$root.log"
security=${mirror%/debian}/debian-security
cat > "$root/etc/apt/sources.list" <<SRC
deb $mirror bookworm main non-free
deb $mirror bookworm-updates main non-free
deb $security bookworm-security main non-free
SRC
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }
mkdir "$root/tmp/debs"
cp "$debs"/karvel_"$version"_*.deb "$debs"/karvel-matchmaker_"$version"_*.deb "$root/tmp/debs/"
in_root apt-get update -qq
in_root sh -c 'cd /tmp/debs && apt-get install -y -qq ./karvel_*.deb ./karvel-matchmaker_*.deb' >/dev/null
# What the checks themselves need, not the packages.
in_root apt-get install -y -qq man-db appstream curl >/dev/null

in_root useradd -m player
answer=$(in_root su -l player -c 'karvel --version')
echo "try-packages: karvel --version: $answer"
[ "$answer" = "karvel $version" ]
in_root man -w karvel
in_root appstreamcli validate --no-net /usr/share/metainfo/page.codeberg.karvel.Karvel.metainfo.xml
test -L "$root/etc/systemd/system/multi-user.target.wants/karvel-matchmaker.service"
echo "try-packages: karvel-matchmaker.service is enabled"

# No systemd runs here: the server starts as its unit would, as an unprivileged user with its
# database in the state folder, but on a free loopback port.
mkdir -p "$root/var/lib/karvel-matchmaker"
in_root chown nobody:nogroup /var/lib/karvel-matchmaker
chroot --userspec=nobody:nogroup "$root" /usr/sbin/karvel-matchmaker --listen 127.0.0.1:0 \
  --db /var/lib/karvel-matchmaker/waiters.sqlite > "$root/tmp/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do grep -q 'listening on' "$root/tmp/server.log" && break; sleep 0.1; done
port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$root/tmp/server.log")
[ -n "$port" ] || { cat "$root/tmp/server.log" >&2; exit 1; }
ask() {
  in_root curl -sS -0 -H 'Referer: NPX' -H 'Content-type: application/x-www-form-urlencoded' \
    --data-binary "$1" "http://127.0.0.1:$port/shared/netgame.php"
}
ask $'g=Karvel&t=wait&n=Ann&ip=10.0.0.5&gt=0&p=-1&nv=10&haveip=1\r\n' >/dev/null
list=$(ask $'g=Karvel&t=gl&n=Bob&ip=10.0.0.9&gt=0&p=-1&nv=10&haveip=0\r\n')
echo "try-packages: the list request answers: ${list%$'\r'}"
[ "$list" = $'Ann|0|1|127.0.0.1|\r' ]
kill -TERM "$server"
wait "$server"
server=

in_root apt-get purge -y -qq karvel-matchmaker >/dev/null
[ ! -e "$root/etc/default/karvel-matchmaker" ] && [ ! -e "$root/var/lib/karvel-matchmaker" ]
echo "try-packages: purged; every check passed"
