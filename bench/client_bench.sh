#!/usr/bin/env bash
# The client's figures at a real table server: the game hall seats the
# client_bench harness (the program's own code with a stop watch) at a
# tarnwick-server with two fast bots; it plays GAMES games on auto-play and
# prints the time to its first painted table, the time of each tick that
# handled a Packet, and its peak resident memory with every picture loaded.
#   bash bench/client_bench.sh [GAMES]            (default 1)
# BIN: the build's bin folder (default build/release/bin). Runs headless
# (QT_QPA_PLATFORM=offscreen) and then, when Xvfb is installed, again under
# a private X server at 1024 x 768, where the display integration may load
# libraries of its own; TW_BENCH_DISPLAY=offscreen or =xvfb runs just one.
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-1}
BIN=${BIN:-build/release/bin}
if [ -z "${TW_BENCH_DISPLAY:-}" ]; then
  echo "== headless (offscreen)"
  TW_BENCH_DISPLAY=offscreen bash "$0" "$games"
  if command -v Xvfb >/dev/null; then
    echo "== under an X server (Xvfb, 1024 x 768)"
    TW_BENCH_DISPLAY=xvfb bash "$0" "$games"
  fi
  exit 0
fi
port=$((47900 + RANDOM % 90))
source scripts/screenshot_common.sh
if [ "$TW_BENCH_DISPLAY" = xvfb ]; then
  export QT_QPA_PLATFORM=xcb
  start_display 1024x768
  wait_for "[ -S /tmp/.X11-unix/X${display#:} ]" 20
else
  export QT_QPA_PLATFORM=offscreen
fi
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
