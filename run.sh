#!/usr/bin/env bash
# Installs what is missing, builds Release into build/ and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh build Release
if [ -x build/bin/karvel ]; then
  exec build/bin/karvel "$@"
fi
echo "Built into build/: the game window is not part of this build yet."
echo "Programs in build/bin: $(ls build/bin | tr '\n' ' ')"
echo "Data in build/share/karvel: $(cd build/share/karvel && find . -type f | sort | tr '\n' ' ')"
