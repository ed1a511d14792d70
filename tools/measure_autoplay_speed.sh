#!/usr/bin/env bash
# How many times faster than real time the built-in player gets through the levels headless,
# whole-process: the median wall time of playing levels 0 to 11 minus that of playing level 0
# alone (start-up, the first load and level 0 cancel out), against the game seconds of levels
# 1 to 11. The two runs alternate so that machine load falls on both alike.
# Usage: tools/measure_autoplay_speed.sh [path/to/greyhide] [runs]
set -euo pipefail
bin=${1:-build/release/greyhide}
runs=${2:-9}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Prints the wall nanoseconds of one headless run of `levels`; its output goes to $tmp/out.
play() {
    local start end
    rm -rf "$tmp/data"
    start=$(date +%s%N)
    "$bin" --headless --autoplay --levels "$1" --seed 1 --data-dir "$tmp/data" \
        >"$tmp/out" 2>/dev/null
    end=$(date +%s%N)
    echo $((end - start))
}

median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

all=() first=()
for _ in $(seq "$runs"); do
    all+=("$(play 0-11)")
    first+=("$(play 0-0)")
done
play 0-11 >/dev/null
game=$(sed -n 's/.*"level":\([0-9]*\),.*"seconds":\([0-9.e+-]*\),.*/\1 \2/p' "$tmp/out" |
    awk '$1 > 0 { sum += $2 } END { printf "%.3f", sum }')
wallAll=$(printf '%s\n' "${all[@]}" | median)
wallFirst=$(printf '%s\n' "${first[@]}" | median)
awk -v g="$game" -v a="$wallAll" -v f="$wallFirst" 'BEGIN {
    w = (a - f) / 1e9
    printf "levels 0-11: %.3f s wall, level 0 alone: %.3f s (medians of runs)\n", a / 1e9, f / 1e9
    printf "levels 1-11: %.1f game s in %.3f wall s = %.0f x real time (goal 10000)\n", g, w, g / w
}'
