#!/usr/bin/env bash
# Screenshots of the sound settings dialog over a real table under Xvfb: the
# table server with bots seats the client through the game hall; the
# settings tool button, the table colour switch, the card counter switch and
# OK are clicked with xdotool. Pictures: the dialog as first shown, the dialog
# after the table colour switch, after the card counter switch, and the table
# left blue with the card counter after OK (the small table of a wide screen
# has one colour: its switch stays faint and changes nothing). The client
# keeps its settings in a config folder of its own, not the user's.
#   bash scripts/settings_screenshots.sh [1024x768|1920x1080] [OUT-PREFIX]
# Needs xvfb, x11-apps, imagemagick and xdotool, and a dev build (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
out=${2:-/tmp/settings-$size}
bin=${BIN:-build/dev/bin}
# Screen places (screen = offset + table position x zoom): the settings tool
# button AnNiu(3); in the dialog (shown at 1.1 and 1.35 of its size from the
# window's bottom right corner) the table colour switch Command2(3), the card
# counter switch Command2(4) and OK.
case $size in
  1024x768) settings="818 714" colour="941 507" counter="941 550" ok="845 601" ;;
  1920x1080) settings="1391 1003" colour="1771 610" counter="1771 687" ok="1598 777" ;;
  *) echo "settings screenshots: sizes 1024x768 and 1920x1080" >&2; exit 2 ;;
esac
display=:$((90 + RANDOM % 100))
port=$((47200 + RANDOM % 500))
log=$(mktemp)
runtime=$(mktemp -d)
config=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$log" "$runtime" "$config"
}
trap cleanup EXIT

wait_for_log() {  # a line in the server's log, or give up after 60 s
  for _ in $(seq 1 120); do
    grep -q "$1" "$log" && return 0
    sleep 0.5
  done
  echo "settings screenshots: no '$1' in the server's log" >&2
  return 1
}
shoot() {
  DISPLAY=$display xwd -root -silent | convert xwd:- "$1"
  echo "$1"
}
click() {
  DISPLAY=$display xdotool mousemove $1 click 1
  sleep 0.8
}

Xvfb "$display" -screen 0 "${size}x24" >/dev/null 2>&1 & pids+=($!)
"$bin/tarnwick-server" --port "$port" --seed 3 --stage call --database :memory: \
  --verbose --bot-delay 1500 >"$log" 2>&1 & pids+=($!)
sleep 1
DISPLAY=$display XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$config "$bin/tarnwick-lobby" --seat \
  --server-port "$port" >/dev/null 2>&1 & pids+=($!)
wait_for_log "prompt: seat 0"
sleep 1
click "$settings"
shoot "$out-dialog.png"
click "$colour"
shoot "$out-colour.png"
click "$counter"
shoot "$out-counter.png"
click "$ok"
shoot "$out-table.png"
