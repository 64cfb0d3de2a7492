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
# Screen points of the records button AnNiu(6) and of the first line of the
# records window's game numbers (screen = offset + table position x zoom).
case $size in
  1024x768) records="748 746"; first="645 266" ;;
  1920x1080) records="1292 1048"; first="1237 328" ;;
  *) echo "records screenshots: sizes 1024x768 and 1920x1080" >&2; exit 2 ;;
esac
source scripts/screenshot_common.sh

start_display "$size"
start_server --seed "$seed" --stage call --wild-count 4 --turn-time 2 --bot-delay 150
start_lobby
wait_for_log ": game 1 over" 400
sleep 1.5
shoot "$out-sheet.png"
wait_for_log ": game 3 over" 400
sleep 1.5
click $records
shoot "$out-records.png"
click $first
shoot "$out-records-game1.png"
