#!/usr/bin/env bash
# Fails, listing the files, when a C++ file of the project is not laid out as .clang-format says.
# The files are git's tracked ones; in a tree without git (a tarball, a copy) every .cpp and .h
# outside hidden folders and build trees (folders holding a CMakeCache.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format
command -v clang-format-14 >/dev/null && format=clang-format-14

list_sources() {
  if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
  else
    find . -mindepth 1 \( -type d \( -name '.*' -o -exec test -e '{}/CMakeCache.txt' \; \) -prune \) -o \
      -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0' | sort -z
  fi
}

count=$(list_sources | tr -cd '\0' | wc -c)
# clang-format names each file it would change in its warnings ("FILE:LINE:COL: error: ...").
unformatted=$(list_sources |
  xargs -0 -r -P "$(nproc)" -n 16 "$format" --dry-run --Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format.*/\1/p' | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "check-format: these files are not formatted (run: $format -i FILE):" >&2
  printf '  %s\n' $unformatted >&2
  exit 1
fi
echo "check-format: $count files formatted"
