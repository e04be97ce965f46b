#!/usr/bin/env bash
# Installs what is missing, builds Release into build/ and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh build Release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: built into build/; no display to show the game on." >&2
  echo "run.sh: start it from a desktop session (build/bin/karvel), or under Xvfb: xvfb-run -a build/bin/karvel" >&2
  exit 1
fi
exec build/bin/karvel "$@"
