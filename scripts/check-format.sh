#!/usr/bin/env bash
# Fails, listing the files, when a tracked C++ file is not laid out as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format
command -v clang-format-14 >/dev/null && format=clang-format-14
count=$(git ls-files '*.cpp' '*.h' | wc -l)
# clang-format names each file it would change in its warnings ("FILE:LINE:COL: error: ...").
unformatted=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -P "$(nproc)" -n 16 "$format" --dry-run --Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format.*/\1/p' | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "check-format: these files are not formatted (run: $format -i FILE):" >&2
  printf '  %s\n' $unformatted >&2
  exit 1
fi
echo "check-format: $count files formatted"
