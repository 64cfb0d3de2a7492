#!/usr/bin/env bash
# CPU of the client while nothing happens: the real game hall seats the real
# client alone at a tarnwick-server whose bots never come, and the client's
# user + system time is read from /proc/<pid>/stat over SECONDS seconds.
#   bash bench/client_idle.sh [SECONDS]           (default 60)
# BIN: the build's bin folder (default build/release/bin). Headless by
# default (QT_QPA_PLATFORM=offscreen); DISPLAY=:N QT_QPA_PLATFORM=xcb measures
# under a real X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
span=${1:-60}
BIN=${BIN:-build/release/bin}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
port=$((47990 + RANDOM % 9))
display=${DISPLAY:-}
source scripts/screenshot_common.sh

start_server --bot-fill 3600000
start_lobby -- --client "$(realpath "$bin/tarnwick")"

client=""
for _ in $(seq 50); do
  client=$(pgrep -n -f "tarnwick .*\\\$127.0.0.1\\\$$port\\\$" || true)
  [ -n "$client" ] && break
  sleep 0.2
done
[ -n "$client" ] || { echo "client_idle: the hall started no client" >&2; exit 1; }
pids+=("$client")
sleep 5  # logged in and seated

# CPU time of every thread in nanoseconds (schedstat), and the switches
# (wake-ups) of every thread.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(cpu_ns "$client"); ticks_before=$(ticks "$client"); wake_before=$(wakeups "$client")
sleep "$span"
after=$(cpu_ns "$client"); ticks_after=$(ticks "$client"); wake_after=$(wakeups "$client")
awk -v ns=$((after - before)) -v t=$((ticks_after - ticks_before)) -v hz="$hz" -v s="$span" \
  -v w=$((wake_after - wake_before)) \
  'BEGIN { printf "client idle at the table for %d s: %.3f%% of one core (schedstat; %.2f%% by /proc/stat ticks), %.1f wake-ups a second\n",
           s, 100 * ns / 1e9 / s, 100 * t / hz / s, w / s }'
