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
source scripts/screenshot_common.sh

start_display "$size"
start_server --seed "$seed" --stage "$stage" --bot-delay 1500
start_lobby
wait_for_log "prompt: seat 0"
sleep 2
shoot "$out-prompt.png"
wait_for_log "is landlord"
sleep 1.5
shoot "$out-landlord.png"
