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
source scripts/screenshot_common.sh

start_display "$size"
start_server --seed 3 --bot-fill 0 --bot-delay 4000
start_lobby
wait_for_log "dealt"
sleep 2
pointer "${felt[@]}"
pointer "${hover[@]}"
shoot "$out-hover.png"
pointer "${felt[@]}"
pointer "${face[@]}"
shoot "$out-card.png"
pointer "${felt[@]}"
click "${exit_button[@]}"
shoot "$out-exit.png"
