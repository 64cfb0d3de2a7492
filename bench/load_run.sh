#!/usr/bin/env bash
# The table server under load: builds tarnwick-server and tarnwick-load-gen
# (Release), then
#   1. a run of CLIENTS people (default 300, at CLIENTS/3 tables) playing
#      whole games for SECONDS (default 600) with 5 s turns, on a fresh
#      accounts database, and the accounts check at the end;
#   2. a run of the same size for KILL_SECONDS (default 120) in which the
#      server is killed with SIGKILL after KILL_AT seconds (default 60),
#      the database checked, the server started again on it and play goes on.
# Prints the machine's load, each run's figures (games, sheets, packets,
# refusals, reconnects, accounts, the server's CPU and memory) and exits 1
# when a run fails.
#   bash bench/load_run.sh            BUILD=build/load by default
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/load}
clients=${CLIENTS:-300}
seconds=${SECONDS_RUN:-600}
kill_seconds=${KILL_SECONDS:-120}
kill_at=${KILL_AT:-60}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_TESTS=OFF >/dev/null
cmake --build "$build" --target tarnwick-server tarnwick-load-gen -j2 >/dev/null
bin=$build/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

echo "== machine: $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== run 1: $clients clients for $seconds s"
"$bin/tarnwick-load-gen" --server "$bin/tarnwick-server" --database "$work/run1.sqlite" \
    --server-log "$work/run1.log" --clients "$clients" --seconds "$seconds" --turn-time 5 \
    --seed 1 || status=1
echo "== load after run 1: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== run 2: $clients clients for $kill_seconds s, SIGKILL after $kill_at s"
"$bin/tarnwick-load-gen" --server "$bin/tarnwick-server" --database "$work/run2.sqlite" \
    --server-log "$work/run2.log" --clients "$clients" --seconds "$kill_seconds" \
    --kill-at "$kill_at" --turn-time 5 --seed 2 || status=1
echo "== load after run 2: $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$status" -eq 0 ] && echo "== both runs passed" || echo "== a run FAILED"
exit "$status"
