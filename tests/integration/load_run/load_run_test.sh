#!/usr/bin/env bash
# A short load run: the load generator's people at a table server it starts
# on a fresh database, the server killed with SIGKILL halfway and started
# again on the same file. The generator's own checks decide (every game ends
# with a sheet, nothing refused, the accounts add up and no row is torn);
# this script also makes sure the kill and the restart really happened.
set -euo pipefail
generator=$1
server=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
"$generator" --server "$server" --database "$work/accounts.sqlite" \
    --server-log "$work/server.log" --clients 30 --seconds 24 --kill-at 12 \
    --turn-time 5 --drain 240 --secret load-key --seed 7 >"$work/out.txt" 2>&1 || status=$?
cat "$work/out.txt"
if [ "$status" -ne 0 ]; then
    echo "--- the server's log since the restart (last 40 lines)"
    tail -n 40 "$work/server.log"
    exit "$status"
fi
grep -q '^accounts after the kill: 30 of 30 rows, integrity ok' "$work/out.txt"
grep -q '^result: PASS' "$work/out.txt"
# The restarted server logged everybody in again on the same database.
[ "$(grep -c 'listening on 127.0.0.1' "$work/server.log")" -eq 2 ]
