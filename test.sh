#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-format.sh
./scripts/build.sh build Release
jobs=$(nproc)
(cd build && ctest --output-on-failure --timeout 120 -j "$jobs")

# The same tests once more with AddressSanitizer and UndefinedBehaviorSanitizer, in a folder of their own.
if [ "${KARVEL_SKIP_SANITIZERS:-0}" != 1 ]; then
  ./scripts/build.sh build-asan Debug -DKARVEL_SANITIZE=ON
  # The sanitizer options are compiled into every program of that build (cmake/SanitizerOptions.cpp).
  (cd build-asan && ctest --output-on-failure --timeout 300 -j "$jobs")
fi

# The Debian packages, where the packaging tools are installed (scripts/install-deps.sh --packaging).
if [ "${KARVEL_SKIP_PACKAGES:-0}" != 1 ]; then
  if ./scripts/build-packages.sh --tools-present; then
    ./scripts/build-packages.sh build/packages
  else
    echo "test.sh: the Debian packages are not built here (their tools: scripts/install-deps.sh --packaging)"
  fi
fi
