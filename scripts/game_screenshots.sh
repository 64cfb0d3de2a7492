#!/usr/bin/env bash
# Screenshots of the play phase of a real game under Xvfb: the table server
# with bots (four wild cards) seats the client through the game hall; the
# client is left to its clocks. Pictures: the table after several plays
# (wild cards framed when a seat has played one), the previous-trick view
# (the button clicked with xdotool), and the score sheet.
# With CARD_COUNTER=1 the card counter shows beside the table. The client
# keeps its settings in a config folder of its own, not the user's.
#   [CARD_COUNTER=1] bash scripts/game_screenshots.sh [1024x768|1920x1080] [SEED] [OUT-PREFIX]
# Needs xvfb, x11-apps, imagemagick and xdotool, and a dev build (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
seed=${2:-4}
out=${3:-/tmp/game-$size}
bin=${BIN:-build/dev/bin}
# Where the previous-trick button stands on the screen (the view centres and
# zooms the table: screen = offset + table position x zoom).
case $size in
  1024x768) previous="983 605" ;;
  1920x1080) previous="1618 850" ;;
  *) echo "game screenshots: sizes 1024x768 and 1920x1080" >&2; exit 2 ;;
esac
display=:$((90 + RANDOM % 100))
port=$((47200 + RANDOM % 500))
log=$(mktemp)
runtime=$(mktemp -d)
config=$(mktemp -d)
if [ "${CARD_COUNTER:-0}" = 1 ]; then
  mkdir -p "$config/tarnwick"
  printf '[CardCounter]\nOn=1\n' >"$config/tarnwick/settings.ini"
fi
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$log" "$runtime" "$config"
}
trap cleanup EXIT

plays() { grep -c "play turn: play of" "$log" || true; }
wait_for() {  # a condition on the server's log, or give up after 240 s
  for _ in $(seq 1 480); do
    eval "$1" && return 0
    sleep 0.5
  done
  echo "game screenshots: gave up waiting for: $1" >&2
  return 1
}
shoot() {
  DISPLAY=$display xwd -root -silent | convert xwd:- "$1"
  echo "$1"
}

Xvfb "$display" -screen 0 "${size}x24" >/dev/null 2>&1 & pids+=($!)
"$bin/tarnwick-server" --port "$port" --seed "$seed" --stage call --wild-count 4 \
  --turn-time 8 --database :memory: --verbose --bot-delay 1200 >"$log" 2>&1 & pids+=($!)
sleep 1
DISPLAY=$display XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$config "$bin/tarnwick-lobby" --seat \
  --server-port "$port" >/dev/null 2>&1 & pids+=($!)
for n in 4 7 10 13; do
  wait_for "[ \$(plays) -ge $n ]"
  sleep 0.6
  shoot "$out-play$n.png"
done
DISPLAY=$display xdotool mousemove $previous click 1
sleep 0.5
shoot "$out-previous.png"
wait_for "grep -q ': game 1 over' '$log'"
sleep 1.5
shoot "$out-sheet.png"
