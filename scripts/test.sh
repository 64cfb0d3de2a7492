#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in an optimised
# build with warnings as errors, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Headless: no display and no sound card needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check_format.sh
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
for preset in ci asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset: test"
  ctest --preset "$preset" -j2
done
