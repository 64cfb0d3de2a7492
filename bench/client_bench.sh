#!/usr/bin/env bash
# The client's figures at a real table server: the game hall seats the
# client_bench harness (the program's own code with a stop watch) at a
# tarnwick-server with two fast bots; it plays GAMES games on auto-play and
# prints the time to its first painted table, the time of each tick that
# handled a Packet, and its peak resident memory with every picture loaded.
#   bash bench/client_bench.sh [GAMES]            (default 1)
# BIN: the build's bin folder (default build/release/bin). Headless by
# default: QT_QPA_PLATFORM=offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-1}
BIN=${BIN:-build/release/bin}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
port=$((47900 + RANDOM % 90))
display=${DISPLAY:-}
source scripts/screenshot_common.sh
out=$runtime/figures

start_server --seed 5 --turn-time 2 --bot-delay 20 --bot-fill 100
start_lobby TW_BENCH_GAMES="$games" TW_BENCH_OUT="$out" -- --client "$bin/client_bench"

deadline=$((SECONDS + 120 * games + 60))
until [ -s "$out" ] && [ "$(wc -l <"$out")" -ge 6 ]; do
  if [ "$SECONDS" -gt "$deadline" ]; then
    echo "client_bench: no figures in time" >&2
    exit 1
  fi
  sleep 1
done
cat "$out"
