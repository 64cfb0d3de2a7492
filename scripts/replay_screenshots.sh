#!/usr/bin/env bash
# Screenshots of the replay window under Xvfb: the table server with fast
# bots seats the client through the game hall, the client plays one game on
# its clocks and logs it, then `tarnwick --replay` opens that game's log.
# Pictures: the replay at its first step (the deal, every hand face up), in
# the middle of the play and after its last step
# (the sheet).
#   bash scripts/replay_screenshots.sh [1024x768|1920x1080] [SEED] [OUT-PREFIX]
# Needs xvfb, x11-apps, imagemagick and xdotool, and a dev build (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
seed=${2:-4}
out=${3:-/tmp/replay-$size}
source scripts/screenshot_common.sh

start_display "$size"
start_server --seed "$seed" --stage call --wild-count 4 --turn-time 2 --bot-delay 150
start_lobby
wait_for_log ": game 1 over" 400
wait_for "ls '$state'/tarnwick/replays/*.twlog >/dev/null 2>&1" 30
sleep 1
logfile=$(ls "$state"/tarnwick/replays/*.twlog | head -n 1)
# The game hall and its table leave the screen to the replay.
pkill -P "${pids[2]}" 2>/dev/null || true
kill "${pids[2]}" 2>/dev/null || true
sleep 1
env DISPLAY="$display" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$config" \
  XDG_STATE_HOME="$state" "$bin/tarnwick" --replay "$logfile" >/dev/null 2>&1 &
pids+=($!)
wait_for "DISPLAY=$display xdotool search --name '牌局回放' >/dev/null 2>&1" 30
window=$(DISPLAY=$display xdotool search --name '牌局回放' | head -n 1)
DISPLAY=$display xdotool windowmove "$window" 0 0
# The window shows once it has replayed the log and drawn its pictures.
wait_for "[ \"\$(DISPLAY=$display xwd -root -silent | convert xwd:- -format '%[fx:mean>0.05]' info:)\" = 1 ]" 30
sleep 1.5
shoot "$out-first.png"
# Twenty-four steps on, by the arrow key as by the bar's forward button.
DISPLAY=$display xdotool windowfocus --sync "$window" key Home
for _ in $(seq 1 24); do DISPLAY=$display xdotool key Right; done
sleep 1.5
shoot "$out-middle.png"
# End goes to the last step, as the control bar's last button does.
DISPLAY=$display xdotool windowfocus --sync "$window" key End
sleep 1.5
shoot "$out-last.png"
