#!/usr/bin/env bash
# Peak resident memory (GNU time's "Maximum resident set size") of the game over the menus and a
# level of a minute, through the window (offscreen at 1920x1080: the software renderer) and
# headless. Each path runs twice in one process-free sitting: the menus by script (start screen,
# then the level map and the hero choice twice each, so that screen changes churn their art), then level 8
# (64 game seconds) played by the built-in player; the figure of a path is the larger of the two.
# Usage: tools/measure_memory.sh [path/to/greyhide]
set -euo pipefail
bin=${1:-build/release/greyhide}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ -x /usr/bin/time ] || { echo "GNU time is missing (Debian package: time)" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
args=(--seed 4 --set network=off --set ads.loadSeconds=0 --set ads.interstitialFill=false
    --set window.width=1920 --set window.height=1080)

cat >"$tmp/menus.txt" <<'EOF_SCRIPT'
set pref TutorialIsDone_SaveKey0 int 1
wait 3
load Levels
wait 3
load Choose
wait 3
load Levels
wait 3
load Choose
wait 3
EOF_SCRIPT

# Prints the peak resident set size in MB of one run; the rest of the command line follows.
peak() {
    rm -rf "$tmp/data"
    /usr/bin/time -v "$bin" --data-dir "$tmp/data" "${args[@]}" "$@" >"$tmp/out" 2>"$tmp/err" ||
        { echo "the run failed: $(cat "$tmp/out"; grep -v "^	" "$tmp/err" | tail -3)" >&2; exit 1; }
    awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }' "$tmp/err"
}

larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b ? a : b) }'; }

report() {
    local name=$1 goal=$2
    shift 2
    local menus level
    menus=$(peak "$@" --script "$tmp/menus.txt")
    level=$(peak "$@" --autoplay --levels 8-8)
    echo "$name: menus $menus MB, level 8 $level MB, peak $(larger "$menus" "$level") MB (goal under $goal)"
}

SDL_VIDEODRIVER=offscreen report "software window" 64
report "headless" 60 --headless
