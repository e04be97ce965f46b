#!/usr/bin/env bash
# build-packages.sh [OUT]: builds the Debian packages karvel, karvel-tools and karvel-matchmaker
# (dpkg-buildpackage -us -uc -b) from a copy of this tree under /tmp, so that nothing is written
# beside the tree, checks them with lintian (no error, no warning that debian/*.lintian-overrides
# does not explain) and their AppStream metadata and desktop entry with appstreamcli and
# desktop-file-validate, and leaves the .deb files in OUT (build/packages by default).
# It installs the packaging tools first where they are missing (scripts/install-deps.sh --packaging).
#   build-packages.sh --tools-present   exits 0 when the packaging tools are installed, installs nothing
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tools=(dpkg-buildpackage dpkg-checkbuilddeps dh lintian appstreamcli desktop-file-validate help2man)
tools_present() {
  local tool
  for tool in "${tools[@]}"; do command -v "$tool" >/dev/null || return 1; done
  dpkg-checkbuilddeps debian/control 2>/dev/null
}
if [ "${1:-}" = --tools-present ]; then
  tools_present
  exit
fi
./scripts/install-deps.sh --packaging
tools_present || { echo "build-packages: the packaging tools are still missing" >&2; exit 1; }

out=$(realpath -m "${1:-build/packages}")
version=$(dpkg-parsechangelog -SVersion)
# A fixed place per tree, so that a compiler cache finds the objects of the last build again.
work=/tmp/karvel-packages.$(id -u)/$(printf '%s' "$root" | md5sum | cut -c1-12)
rm -rf "$work"
mkdir -p "$work/karvel-$version"
trap 'rm -rf "$work"' EXIT

# The tree as it stands (uncommitted changes included), without what the builds made.
if command -v git >/dev/null && git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard \
    | tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$work/karvel-$version"
else
  tar --exclude='./build*' --exclude='./obj-*' --exclude=./.git -cf - . | tar -xf - -C "$work/karvel-$version"
fi

start=$(date +%s)
(cd "$work/karvel-$version" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -us -uc -b) > "$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
echo "build-packages: built in $(( $(date +%s) - start )) s"

changes=$(ls "$work"/karvel_"${version}"_*.changes)
echo "build-packages: lintian"
lintian --fail-on error,warning --display-info "$changes"

echo "build-packages: appstreamcli and desktop-file-validate on the installed files"
mkdir "$work/karvel-files"
dpkg-deb -x "$work"/karvel_"${version}"_*.deb "$work/karvel-files"
appstreamcli validate --no-net "$work"/karvel-files/usr/share/metainfo/*.metainfo.xml
for entry in "$work"/karvel-files/usr/share/applications/*.desktop; do
  remarks=$(desktop-file-validate "$entry" 2>&1) || true
  [ -z "$remarks" ] || { echo "$remarks" >&2; exit 1; }
done

mkdir -p "$out"
cp "$work"/*.deb "$out/"
ls -1 "$out"/*_"$version"_*.deb
