#!/usr/bin/env bash
# Processor time of the paused play screen against the floor it is held to: the real host's
# interactive loop (its frame cap and its skipped frames) for 10 seconds with the pause window
# open, and an empty window cleared, presented and slept to 60 Hz for as long. Both draw
# offscreen at 1920x1080 with the software renderer, in turns, a few pairs.
# Usage: tools/measure_idle_cpu.sh [build dir] [pairs]
set -euo pipefail
build=${1:-build/release}
pairs=${2:-3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cat >"$tmp/paused.txt" <<'EOF_SCRIPT'
set pref TutorialIsDone_SaveKey0 int 1
load Game
wait 4.5
press Pause
frames 60
play 10
EOF_SCRIPT

cpu_of() { python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["cpuSeconds"])'; }

game=()
floor=()
for pair in $(seq "$pairs"); do
    "$build/greyhide" --data-dir "$tmp/data$pair" --seed 3 --set network=off \
        --set window.width=1920 --set window.height=1080 --screen Game \
        --script "$tmp/paused.txt" >"$tmp/out" 2>"$tmp/err" ||
        { echo "the paused run failed: $(cat "$tmp/err")" >&2; exit 1; }
    reply=$(grep '"cpuSeconds"' "$tmp/out")
    echo "paused game:  $reply"
    game+=("$(cpu_of <<<"$reply")")
    reply=$("$build/greyhide_empty_loop" 10 1920 1080)
    echo "empty loop:   $reply"
    floor+=("$(cpu_of <<<"$reply")")
done
python3 - "${game[*]}" "${floor[*]}" <<'PY'
import statistics, sys
game = [float(v) for v in sys.argv[1].split()]
floor = [float(v) for v in sys.argv[2].split()]
g, f = statistics.median(game), statistics.median(floor)
print(f"median processor time over 10 s: paused {g:.3f} s ({g * 10:.1f} %), "
      f"empty loop {f:.3f} s ({f * 10:.1f} %): {g / f:.2f} x (goal at most 1.5 x)")
PY
