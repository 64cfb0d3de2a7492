#!/usr/bin/env bash
# Runs one fuzz target until it has had a given amount of CPU time (user +
# system, all its threads), however busy the machine is, then stops it with
# SIGINT so that libFuzzer prints its final figures, and prints one summary
# row: wall and CPU seconds, executions, coverage at the start and the end,
# features, and the findings left in the output folder.
#
#   bash tests/fuzz/run_for_cpu.sh TARGET CPU_SECONDS [BUILD_DIR] [OUT_DIR]
#
# TARGET is the name without `_fuzz` (records_file, table_server, ...);
# BUILD_DIR defaults to build/fuzz (see README.md for its configuration);
# OUT_DIR (default /tmp/fuzz) gets <target>/ for new inputs, <target>.log
# and any crash-/leak-/timeout-/oom- files.
set -euo pipefail

if [[ $# -lt 2 || $# -gt 4 ]]; then
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
target=$1
cpu_limit=$2
build=${3:-build/fuzz}
out=${4:-/tmp/fuzz}
[[ $cpu_limit =~ ^[0-9]+$ ]] || { echo "CPU_SECONDS must be a whole number" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
binary=$build/bin/${target}_fuzz
corpus=$here/corpus/$target
[[ -x $binary ]] || { echo "no $binary: build it first (README.md)" >&2; exit 2; }
[[ -d $corpus ]] || { echo "no seed corpus $corpus" >&2; exit 2; }
binary=$(realpath "$binary")

mkdir -p "$out/$target" "$out/findings-$target"
log=$out/$target.log
ticks=$(getconf CLK_TCK)

cpu_seconds() { # utime + stime of a live process, in whole seconds
    local fields
    fields=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null) || { echo -1; return; }
    set -- $fields
    echo $(((${12} + ${13}) / ticks))
}

start=$(date +%s)
(
    cd "$out/findings-$target"
    exec env QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$binary" "$out/$target" "$corpus" \
        -max_total_time=86400 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
) >"$log" 2>&1 &
pid=$!

used=0
while kill -0 "$pid" 2>/dev/null; do
    used=$(cpu_seconds "$pid")
    if ((used >= cpu_limit)); then
        kill -INT "$pid"
        break
    fi
    sleep 5
done
status=0
wait "$pid" || status=$?
wall=$(($(date +%s) - start))

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
cov_start=$(grep -m1 -oE 'INITED cov: [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
cov_end=$(grep -oE ' cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
features=$(grep -oE ' ft: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
findings=$(find "$out/findings-$target" -maxdepth 1 -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)

printf '| `%s_fuzz` | %s s | %s s | %s | %s -> %s | %s | %s |\n' \
    "$target" "$wall" "$used" "${executions:-?}" "${cov_start:-?}" "${cov_end:-?}" \
    "${features:-?}" "$([[ $findings -eq 0 ]] && echo none || echo "$findings (see $out/findings-$target)")"
# libFuzzer ends with 72 when interrupted; anything else but 0 is a finding.
if [[ $status -ne 0 && $status -ne 72 && $status -ne 130 ]]; then
    echo "the target ended with status $status: see $log" >&2
    exit 1
fi
[[ $findings -eq 0 ]]
