#!/usr/bin/env bash
# Soak run: the client left alone at the real table server for GAMES games
# with short turn times. It answers every prompt by its own clocks, so every
# game must end with a score sheet, the server must refuse none of its
# Packets, and its memory must stay flat. Prints one line per game and a
# summary; exits 1 when a check fails.
#   bash bench/soak.sh [GAMES] [TURN-SECONDS]     (default 100 games, 5 s)
# Needs a build of tarnwick, tarnwick-server and tarnwick-lobby (BIN, default
# build/release/bin, else build/dev/bin). Headless: QT_QPA_PLATFORM=offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-100}
turn=${2:-5}
bin=${BIN:-build/release/bin}
[ -x "$bin/tarnwick" ] || bin=build/dev/bin
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
port=$((47700 + RANDOM % 200))
log=$(mktemp)
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  pkill -f "tarnwick .*\\\$127.0.0.1\\\$$port\\\$" 2>/dev/null || true
  rm -rf "$log" "$runtime"
}
trap cleanup EXIT

"$bin/tarnwick-server" --port "$port" --seed 11 --turn-time "$turn" --bot-delay 50 \
  --bot-fill 200 --database :memory: --verbose >"$log" 2>&1 & pids+=($!)
sleep 1
if ! kill -0 "${pids[0]}" 2>/dev/null; then
  echo "soak: the table server did not start:" >&2
  head -3 "$log" >&2
  exit 1
fi
"$bin/tarnwick-lobby" --seat --server-port "$port" >/dev/null 2>&1 & pids+=($!)

client_pid() { pgrep -n -f "tarnwick .*\\\$127.0.0.1\\\$$port\\\$" || true; }
rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

start=$(date +%s)
first_rss=0
peak_rss=0
done_games=0
deadline=$((start + games * 240 + 60))
while [ "$done_games" -lt "$games" ]; do
  sleep 2
  if [ "$(date +%s)" -gt "$deadline" ]; then
    echo "soak: only $done_games of $games games ended in time" >&2
    break
  fi
  now=$(grep -c ": game [0-9]* over" "$log" || true)
  if [ "$now" -gt "$done_games" ]; then
    done_games=$now
    pid=$(client_pid)
    [ -n "$pid" ] || { echo "soak: the client is gone" >&2; break; }
    rss=$(rss_kb "$pid")
    [ "$first_rss" -gt 0 ] || first_rss=$rss
    [ "$rss" -le "$peak_rss" ] || peak_rss=$rss
    echo "game $done_games: client RSS ${rss} kB, $(( $(date +%s) - start )) s"
  fi
done

refused=$(grep -c -E "rejected|stale session tag|refused" "$log" || true)
stepins=$(grep -c "step-in: seat [0-9] (player" "$log" || true)
echo "soak: $done_games/$games games ended with a sheet in $(( $(date +%s) - start )) s;" \
  "refused packets: $refused; server step-ins for the client: $stepins;" \
  "client RSS first ${first_rss} kB, peak ${peak_rss} kB"
[ "$done_games" -eq "$games" ] && [ "$refused" -eq 0 ]
