#!/usr/bin/env bash
# Startup and memory of the real host, drawn offscreen at 1920x1080 with the software renderer:
# the time from process start to the first presented frame (the host logs it once), over a few
# runs of the play screen, then the peak resident memory of a 10-second scripted run.
# Usage: tools/measure_startup.sh [path/to/greyhide] [runs]
set -euo pipefail
bin=${1:-build/release/greyhide}
runs=${2:-5}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
size=(--set window.width=1920 --set window.height=1080)

times=()
for run in $(seq "$runs"); do
    printf 'frames 1\n' | "$bin" --data-dir "$tmp/data$run" "${size[@]}" --screen Game \
        --script - >/dev/null 2>"$tmp/err"
    ms=$(sed -n 's/^first frame presented after \([0-9]*\) ms$/\1/p' "$tmp/err")
    [ -n "$ms" ] || { echo "no first-frame line: $(cat "$tmp/err")" >&2; exit 1; }
    times+=("$ms")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
echo "first frame presented after (ms): ${times[*]}; median $median (goal under 300)"

printf 'set pref TutorialIsDone_SaveKey0 int 1\nload Game\nwait 10\n' >"$tmp/run.txt"
/usr/bin/time -v "$bin" --data-dir "$tmp/data_rss" "${size[@]}" --screen Game \
    --script "$tmp/run.txt" >/dev/null 2>"$tmp/time"
kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$tmp/time")
echo "peak resident memory of a 10-second run: $((kb / 1024)) MB (goal under 120)"
