#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main job on this machine:
# the table server with bots, the game hall, and the client seated at a table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Only the three programs, optimised: no tests, so that the first game is minutes away.
cmake --preset play >/dev/null
cmake --build --preset play
bin=build/play/bin
port="${TARNWICK_PORT:-47100}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display found; running without windows (QT_QPA_PLATFORM=offscreen)"
  export QT_QPA_PLATFORM=offscreen
fi

pids=()
cleanup() { [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true; }
trap cleanup EXIT INT TERM

if [ -x "$bin/tarnwick-server" ]; then
  "$bin/tarnwick-server" --port "$port" &
  pids+=($!)
  # The client connects at once: wait until the server listens.
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
fi
"$bin/tarnwick-lobby" --server-host 127.0.0.1 --server-port "$port" --seat &
pids+=($!)
wait "${pids[-1]}"
