#!/usr/bin/env bash
# The arena's full set: hard against each other player, without and with (four) wild cards.
# Usage: bench/bot_arena.sh BUILD_DIR [DEALS] [OUT_DIR]
set -euo pipefail
build=${1:?build folder with bin/bot_arena}
deals=${2:-2000}
out=${3:-.}
mkdir -p "$out"
run_wild() {
    local wild=$1
    for opponent in easy normal greedy random; do
        "$build/bin/bot_arena" hard "$opponent" --deals "$deals" --wild "$wild" \
            > "$out/hard-$opponent-wild$wild.txt"
    done
}
# One chain per wild setting, side by side on two cores.
run_wild 0 &
run_wild 4 &
wait
cat "$out"/hard-*-wild0.txt "$out"/hard-*-wild4.txt
