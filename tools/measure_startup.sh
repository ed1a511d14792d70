#!/usr/bin/env bash
# Startup and memory of the real host, drawn offscreen at 1920x1080 with the software renderer:
# the time from process start to the first presented frame (the host logs it once) of the start
# screen with the art cache on disk filled and with it empty, and of the play screen (filled),
# each against a minimal SDL program's first frame (greyhide_empty_loop), all in turns; then the
# peak resident memory of a 10-second scripted run.
# Usage: tools/measure_startup.sh [path/to/greyhide] [runs]
set -euo pipefail
bin=${1:-build/release/greyhide}
runs=${2:-7}
floorBin=$(dirname "$bin")/greyhide_empty_loop
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
size=(--set window.width=1920 --set window.height=1080)

source "$(dirname "$0")/first_frame.sh"

# Fills the cache the warm runs read: every screen's art once.
first_frame "$tmp/warm" >/dev/null
first_frame "$tmp/warm" --screen Game >/dev/null
floor=() warm=() cold=() game=()
for run in $(seq "$runs"); do
    floor+=("$("$floorBin" 0 1920 1080 | sed -n 's/.*"firstFrameMs":\([0-9]*\).*/\1/p')")
    warm+=("$(first_frame "$tmp/warm")")
    cold+=("$(first_frame "$tmp/cold$run")")
    game+=("$(first_frame "$tmp/warm" --screen Game)")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
f=$(median "${floor[@]}")
report() {
    local name=$1 goal=$2
    shift 2
    local m
    m=$(median "$@")
    awk -v n="$name" -v m="$m" -v f="$f" -v g="$goal" -v all="$*" 'BEGIN {
        printf "%-32s %s; median %d ms = %.1f x the floor (goal at most %s x)\n", n ":", all, m, (f > 0 ? m / f : 0), g }'
}
echo "minimal SDL program, first frame: ${floor[*]}; median $f ms"
report "start screen, cache filled" 2.5 "${warm[@]}"
report "start screen, cache empty" 4 "${cold[@]}"
report "play screen, cache filled" 3 "${game[@]}"

printf 'set pref TutorialIsDone_SaveKey0 int 1\nload Game\nwait 10\n' >"$tmp/run.txt"
XDG_CACHE_HOME=$tmp/warm /usr/bin/time -v "$bin" --data-dir "$tmp/data_rss" "${size[@]}" \
    --screen Game --script "$tmp/run.txt" >/dev/null 2>"$tmp/time"
kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$tmp/time")
echo "peak resident memory of a 10-second run: $((kb / 1024)) MB (goal under 120)"
