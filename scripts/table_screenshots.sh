#!/usr/bin/env bash
# Screenshots of a real game under Xvfb: the table server with bots seats the
# client through the game hall; one picture when the local player is first
# asked something, one when the landlord is known.
#   bash scripts/table_screenshots.sh [WIDTHxHEIGHT] [call|points] [SEED] [OUT-PREFIX]
# Needs xvfb, x11-apps and imagemagick, and a dev build (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
stage=${2:-call}
seed=${3:-3}
out=${4:-/tmp/table-$size-$stage}
bin=${BIN:-build/dev/bin}
display=:$((90 + RANDOM % 100))
port=$((47200 + RANDOM % 500))
log=$(mktemp)
runtime=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$log" "$runtime"
}
trap cleanup EXIT

wait_for_log() {  # a line in the server's log, or give up after 60 s
  for _ in $(seq 1 120); do
    grep -q "$1" "$log" && return 0
    sleep 0.5
  done
  echo "screenshots: no '$1' in the server's log" >&2
  return 1
}
shoot() {
  DISPLAY=$display xwd -root -silent | convert xwd:- "$1"
  echo "$1"
}

Xvfb "$display" -screen 0 "${size}x24" >/dev/null 2>&1 & pids+=($!)
"$bin/tarnwick-server" --port "$port" --seed "$seed" --stage "$stage" --database :memory: \
  --verbose --bot-delay 1500 >"$log" 2>&1 & pids+=($!)
sleep 1
DISPLAY=$display XDG_RUNTIME_DIR=$runtime "$bin/tarnwick-lobby" --seat --server-port "$port" \
  >/dev/null 2>&1 & pids+=($!)
wait_for_log "prompt: seat 0"
sleep 2
shoot "$out-prompt.png"
wait_for_log "is landlord"
sleep 1.5
shoot "$out-landlord.png"
