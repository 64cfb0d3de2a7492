#!/usr/bin/env bash
# Screenshots of the play phase of a real game under Xvfb: the table server
# with bots (four wild cards) seats the client through the game hall; the
# client is left to its clocks. Pictures: the table after several plays
# (wild cards framed when a seat has played one), the previous-trick view
# (the button clicked with xdotool), and the score sheet.
# With CARD_COUNTER=1 the card counter shows beside the table.
#   [CARD_COUNTER=1] bash scripts/game_screenshots.sh [1024x768|1920x1080] [SEED] [OUT-PREFIX]
# Needs xvfb, x11-apps, imagemagick and xdotool, and a dev build (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
seed=${2:-4}
out=${3:-/tmp/game-$size}
# Where the previous-trick button stands on the screen (the view centres and
# zooms the table: screen = offset + table position x zoom).
case $size in
  1024x768) previous="983 605" ;;
  1920x1080) previous="1618 850" ;;
  *) echo "game screenshots: sizes 1024x768 and 1920x1080" >&2; exit 2 ;;
esac
source scripts/screenshot_common.sh
if [ "${CARD_COUNTER:-0}" = 1 ]; then
  mkdir -p "$config/tarnwick"
  printf '[CardCounter]\nOn=1\n' >"$config/tarnwick/settings.ini"
fi
plays() { grep -c "play turn: play of" "$log" || true; }

start_display "$size"
start_server --seed "$seed" --stage call --wild-count 4 --turn-time 8 --bot-delay 1200
start_lobby
for n in 4 7 10 13; do
  wait_for "[ \$(plays) -ge $n ]"
  sleep 0.6
  shoot "$out-play$n.png"
done
click $previous
shoot "$out-previous.png"
wait_for_log ": game 1 over" 240
sleep 1.5
shoot "$out-sheet.png"
