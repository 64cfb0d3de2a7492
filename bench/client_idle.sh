#!/usr/bin/env bash
# CPU of the client while nothing happens: the real game hall seats the real
# client alone at a tarnwick-server whose bots never come, and the client's
# CPU time and wake-ups are read from /proc over SECONDS seconds, in total and
# for each of its threads.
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

# Per thread: CPU time in nanoseconds (schedstat) and voluntary switches,
# which for a thread that sleeps in poll are its wake-ups. Taken per thread id
# so that a pooled thread ending inside the span (Qt ends idle ones after 30 s)
# does not take the CPU time it had used before the span off the total.
threads() {
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s %s %s %s\n' "${task##*/}" "$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null || echo 0)" \
      "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null || echo 0)" \
      "$(tr ' ' '_' <"$task/comm" 2>/dev/null || echo gone)"
  done
}
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(threads "$client"); ticks_before=$(ticks "$client")
sleep "$span"
after=$(threads "$client"); ticks_after=$(ticks "$client")
resident=$(awk '/^VmRSS/ { printf "%.1f MB", $2 / 1024 }' "/proc/$client/status")
peak=$(awk '/^VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$client/status")
awk -v t=$((ticks_after - ticks_before)) -v hz="$hz" -v s="$span" -v main="$client" '
  NR == FNR { cpu[$1] = $2; woke[$1] = $3; next }
  {
    c = $2 - cpu[$1]; w = $3 - woke[$1]; total += c
    if ($1 == main) { mainWakes = w; mainCpu = c }
    line[++n] = sprintf("  %-18s %7.2f ms CPU  %6.1f wake-ups a second", $4 ($1 == main ? " (main)" : ""), c / 1e6, w / s)
  }
  END {
    printf "client idle at the table for %d s: %.3f%% of one core (schedstat; %.2f%% by /proc/stat ticks)\n",
           s, 100 * total / 1e9 / s, 100 * t / hz / s
    printf "main thread: %.1f wake-ups a second, %.0f us of CPU each\n", mainWakes / s, mainWakes ? mainCpu / 1e3 / mainWakes : 0
    for (i = 1; i <= n; ++i) print line[i]
  }' <(echo "$before") <(echo "$after")
echo "resident memory idle at the table: $resident (peak $peak)"
