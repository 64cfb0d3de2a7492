#!/usr/bin/env bash
# Screenshots of the table's buttons and side windows under Xvfb, with the
# pointer moved and clicked by xdotool: a highlighted tool button, the player
# card of the left-hand opponent and the exit dialog.
#   bash scripts/buttons_screenshots.sh [1024x768|1920x1080] [OUT-PREFIX]
# Needs xvfb, x11-apps, imagemagick and xdotool, and a build (BIN, default build/dev/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
out=${2:-/tmp/buttons-$size}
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

# Screen points of the table's elements: offset + table pixels x zoom.
case "$size" in
  1024x768)
    hover=(818 714)      # AnNiu(3), settings
    face=(42 46)         # Tou(1)
    felt=(512 300)
    exit_button=(888 746)  # AnNiu(8)
    ;;
  1920x1080)
    hover=(1390 1004)
    face=(298 65)
    felt=(960 540)
    exit_button=(1490 1048)
    ;;
  *) echo "screenshots: sizes 1024x768 and 1920x1080 only" >&2; exit 2 ;;
esac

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
pointer() {
  DISPLAY=$display xdotool mousemove "$1" "$2"
  sleep 0.8
}

Xvfb "$display" -screen 0 "${size}x24" >/dev/null 2>&1 & pids+=($!)
"$bin/tarnwick-server" --port "$port" --seed 3 --database :memory: --verbose --bot-fill 0 \
  --bot-delay 4000 >"$log" 2>&1 & pids+=($!)
sleep 1
DISPLAY=$display XDG_RUNTIME_DIR=$runtime "$bin/tarnwick-lobby" --seat --server-port "$port" \
  >/dev/null 2>&1 & pids+=($!)
wait_for_log "dealt"
sleep 2
pointer "${felt[@]}"
pointer "${hover[@]}"
shoot "$out-hover.png"
pointer "${felt[@]}"
pointer "${face[@]}"
shoot "$out-card.png"
pointer "${felt[@]}"
DISPLAY=$display xdotool mousemove "${exit_button[@]}" click 1
sleep 0.8
shoot "$out-exit.png"
