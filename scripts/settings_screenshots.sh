#!/usr/bin/env bash
# Screenshots of the sound settings dialog over a real table under Xvfb: the
# table server with bots seats the client through the game hall; the
# settings tool button, the table colour switch, the card counter switch and
# OK are clicked with xdotool. Pictures: the dialog as first shown, the dialog
# after the table colour switch, after the card counter switch, and the table
# left blue with the card counter after OK (the small table of a wide screen
# has one colour: its switch stays faint and changes nothing).
#   bash scripts/settings_screenshots.sh [1024x768|1920x1080] [OUT-PREFIX]
# Needs xvfb, x11-apps, imagemagick and xdotool, and a dev build (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
out=${2:-/tmp/settings-$size}
# Screen places (screen = offset + table position x zoom): the settings tool
# button AnNiu(3); in the dialog (shown at 1.1 and 1.35 of its size from the
# window's bottom right corner) the table colour switch Command2(3), the card
# counter switch Command2(4) and OK.
case $size in
  1024x768) settings="818 714" colour="941 449" counter="941 492" ok="845 586" ;;
  1920x1080) settings="1391 1003" colour="1771 506" counter="1771 583" ok="1598 750" ;;
  *) echo "settings screenshots: sizes 1024x768 and 1920x1080" >&2; exit 2 ;;
esac
source scripts/screenshot_common.sh

start_display "$size"
start_server --seed 3 --stage call --bot-delay 1500
start_lobby
wait_for_log "prompt: seat 0"
sleep 1
click $settings
shoot "$out-dialog.png"
click $colour
shoot "$out-colour.png"
click $counter
shoot "$out-counter.png"
click $ok
shoot "$out-table.png"
