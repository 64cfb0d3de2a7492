#!/usr/bin/env bash
# Screenshots of the statistics window under Xvfb: the table server with fast
# bots seats the client through the game hall and the client is left to its
# clocks for one game, which makes the statistics file; then 239 earlier
# games of a made-up history are added to it (a player's months of play), and
# the S key opens the statistics window over the table. Pictures: the
# statistics window, and the records window with its statistics button.
#   bash scripts/statistics_screenshots.sh [1024x768|1920x1080] [SEED] [OUT-PREFIX]
# Needs xvfb, x11-apps, imagemagick, xdotool and python3, and a dev build
# (build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1024x768}
seed=${2:-4}
out=${3:-/tmp/statistics-$size}
# Screen point of the records button AnNiu(6) (see records_screenshots.sh).
case $size in
  1024x768) records="748 746" ;;
  1920x1080) records="1292 1048" ;;
  *) echo "statistics screenshots: sizes 1024x768 and 1920x1080" >&2; exit 2 ;;
esac
source scripts/screenshot_common.sh

start_display "$size"
start_server --seed "$seed" --stage call --wild-count 4 --turn-time 2 --bot-delay 150
start_lobby
wait_for_log ": game 1 over" 400
wait_for "[ -s '$state/tarnwick/statistics.sqlite' ]" 30
sleep 1
# The history: a seeded walk of wins and losses, as landlord now and then,
# with a few bombs, springs, kicks and practice games among them.
python3 - "$state/tarnwick/statistics.sqlite" <<'PY'
import random, sqlite3, sys, time
draw = random.Random(7)
rows = []
start = int(time.time()) - 240 * 600
for i in range(239):
    landlord = draw.random() < 0.35
    won = draw.random() < (0.45 if landlord else 0.55)
    stake = draw.choice([30, 60, 60, 120, 240]) * (2 if landlord else 1)
    spring = draw.choice([0] * 30 + [1, 2])
    rows.append(("player1", start + i * 600, int(landlord), int(won), stake if won else -stake,
                 draw.choice([0] * 6 + [1]), draw.choice([0] * 15 + [1]), spring,
                 draw.choice([0] * 5 + [1]), draw.randint(90, 420) * 1000,
                 int(draw.random() < 0.04)))
with sqlite3.connect(sys.argv[1]) as db:
    db.executemany("INSERT INTO games (login_id, finished_at, landlord, won, gold, bombs,"
                   " rockets, spring, kicks, length_ms, practice)"
                   " VALUES (CAST(? AS BLOB), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
PY
table=$(DISPLAY=$display xdotool search --name '^qorvu$' | head -n 1)
DISPLAY=$display xdotool windowfocus --sync "$table" key s
wait_for "DISPLAY=$display xdotool search --name '战绩统计' >/dev/null 2>&1" 30
sleep 1.5
shoot "$out.png"
window=$(DISPLAY=$display xdotool search --name '战绩统计' | head -n 1)
DISPLAY=$display xdotool windowclose "$window" 2>/dev/null || DISPLAY=$display xdotool key --window "$window" alt+F4
sleep 1
click $records
shoot "$out-records.png"
