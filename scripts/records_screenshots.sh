#!/usr/bin/env bash
# Screenshots of the records window under Xvfb: the table server with fast
# bots seats the client through the game hall, the client is left to its
# clocks for three games, then the records button opens the records window
# and its first game number is clicked, which brings game 1's score sheet
# back in front. Pictures: the score sheet of game 1 as it came, the records
# window after three games, and game 1's sheet called back from it.
#   bash scripts/records_screenshots.sh [1024x768|1920x1080] [SEED] [OUT-PREFIX]
# Needs xvfb, x11-apps, imagemagick and xdotool, and a dev build (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
seed=${2:-4}
out=${3:-/tmp/records-$size}
bin=${BIN:-build/dev/bin}
# Screen points of the records button AnNiu(6) and of the first line of the
# records window's game numbers (screen = offset + table position x zoom).
case $size in
  1024x768) records="748 746"; first="645 266" ;;
  1920x1080) records="1292 1048"; first="1237 328" ;;
  *) echo "records screenshots: sizes 1024x768 and 1920x1080" >&2; exit 2 ;;
esac
display=:$((90 + RANDOM % 100))
port=$((47700 + RANDOM % 500))
log=$(mktemp)
runtime=$(mktemp -d)
state=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$log" "$runtime" "$state"
}
trap cleanup EXIT

wait_for() {  # a condition on the server's log, or give up after 400 s
  for _ in $(seq 1 800); do
    eval "$1" && return 0
    sleep 0.5
  done
  echo "records screenshots: gave up waiting for: $1" >&2
  return 1
}
shoot() {
  DISPLAY=$display xwd -root -silent | convert xwd:- "$1"
  echo "$1"
}

Xvfb "$display" -screen 0 "${size}x24" >/dev/null 2>&1 & pids+=($!)
"$bin/tarnwick-server" --port "$port" --seed "$seed" --stage call --wild-count 4 \
  --turn-time 2 --database :memory: --verbose --bot-delay 150 >"$log" 2>&1 & pids+=($!)
sleep 1
DISPLAY=$display XDG_RUNTIME_DIR=$runtime XDG_STATE_HOME=$state \
  "$bin/tarnwick-lobby" --seat --server-port "$port" >/dev/null 2>&1 & pids+=($!)
wait_for "grep -q ': game 1 over' '$log'"
sleep 1.5
shoot "$out-sheet.png"
wait_for "grep -q ': game 3 over' '$log'"
sleep 1.5
DISPLAY=$display xdotool mousemove $records click 1
sleep 1
shoot "$out-records.png"
DISPLAY=$display xdotool mousemove $first click 1
sleep 1
shoot "$out-records-game1.png"
