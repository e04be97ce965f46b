#!/usr/bin/env bash
# build.sh DIR TYPE [cmake options...]: configures DIR once, then builds it incrementally.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1 type=$2; shift 2
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
fi
cmake --build "$dir" -j "$(nproc)"
