#!/usr/bin/env bash
# Builds the three programs optimised (as the play preset does) and makes the
# Debian package: <build>/tarnwick_<version>_<arch>.deb. The build folder is
# build/play unless one is given.
#   bash scripts/package.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
build="${1:-build/play}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_TESTS=OFF >/dev/null
cmake --build "$build" -j2
# dpkg-shlibdeps (in dpkg-dev) works out the package's Depends.
(cd "$build" && cpack -G DEB)
ls -1 "$build"/tarnwick_*.deb
