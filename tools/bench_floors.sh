#!/usr/bin/env bash
# Every speed figure of the game beside its floor, the two measured in turns in each round so
# that machine load falls on both alike, offscreen at 1920x1080 with the software renderer:
#   first frame of the start screen (art cache on disk filled, and empty) and of the play screen
#     against a minimal SDL program's first frame (greyhide_empty_loop);
#   the play frame's median, p99 and longest and its heap allocations (median, p99, worst) over
#     25 s of a level played by the built-in player, against an empty clear-and-present
#     (BM_HostGameFrame, whose floor frames run between its own);
#   the heap allocations of a play frame after the level's first second, ours and SDL's own
#     apart, the worst of five levels each won and lost (BM_HostGameFrameAllocSites, once: the
#     counts do not depend on the machine's load);
#   the longest frame from pressing a level on the map to its end window and back, lost and won,
#     cache filled and empty, offscreen and under Xvfb with OpenGL;
#   processor time of the paused play screen against an empty window slept to 60 Hz;
#   headless speed of the built-in player's twelve levels (start-up subtracted).
# Usage: tools/bench_floors.sh [build dir] [rounds]   (what `make bench` runs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
rounds=${2:-3}
bin=$build/greyhide
floorBin=$build/greyhide_empty_loop
bench=$build/bench/greyhide_bench
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
size=(--set window.width=1920 --set window.height=1080)
results=$tmp/results
: >"$results"

# Appends "NAME VALUE" to the results; a measurement that gave nothing stops the run.
note() {
    [ -n "$2" ] || { echo "no figure for $1: $(tail -3 "$tmp/err" 2>/dev/null)" >&2; exit 1; }
    echo "$1 $2" >>"$results"
}

source "$(dirname "$0")/first_frame.sh"

startup_round() {
    local round=$1
    note startFloor "$("$floorBin" 0 1920 1080 | sed -n 's/.*"firstFrameMs":\([0-9]*\).*/\1/p')"
    note startWarm "$(first_frame "$tmp/warm")"
    note startCold "$(first_frame "$tmp/cold$round")"
    note startGame "$(first_frame "$tmp/warm" --screen Game)"
}

# The benchmark rows that FILTER selects, each as one JSON object of its CSV columns.
bench_rows() {
    "$bench" --benchmark_filter="$1" --benchmark_format=csv 2>/dev/null |
        python3 -c '
import csv, json, sys
rows = [r for r in csv.reader(sys.stdin)]
head = rows.index(next(r for r in rows if r and r[0] == "name"))
for row in rows[head + 1:]:
    if row and row[0].startswith(sys.argv[1]):
        print(json.dumps(dict(zip(rows[head], row))))' "${1%%/*}"
}

frame_round() {
    bench_rows 'BM_HostGameFrame/0' | python3 -c '
import json, sys
for line in sys.stdin:
    value = json.loads(line)
    for key, name in [("medianMs", "frameMedian"), ("p99Ms", "frameP99"),
                      ("longestMs", "frameLongest"), ("floorMs", "frameFloor"),
                      ("allocsMedian", "allocsMedian"), ("allocsP99", "allocsP99"),
                      ("allocsWorst", "allocsWorst")]:
        print(name, value[key])' >>"$results"
}

# Each of ours and SDL's median, p99 and worst: the highest over the levels played.
alloc_sites_round() {
    bench_rows 'BM_HostGameFrameAllocSites' | python3 -c '
import json, sys
highest = {}
for line in sys.stdin:
    value = json.loads(line)
    for who in ("ours", "sdl"):
        for figure in ("Median", "P99", "Worst"):
            name = who + "Allocs" + figure
            highest[name] = max(highest.get(name, 0.0), float(value[who + figure]))
for name, value in highest.items():
    print(name, value)' >>"$results"
}

stretch_round() {
    local line name
    while read -r line; do
        case $line in
        *"lost level"*) name=Lost ;;
        *"won level"*) name=Won ;;
        *) continue ;;
        esac
        case $line in *"cache empty"*) name+=Cold ;; esac
        case $line in x11/opengl:*) name+=Gl ;; esac
        note "stretch$name" "$(sed 's/.*: *\([0-9.]*\).*/\1/' <<<"$line")"
    done < <(PATHS="offscreen x11/opengl" "$here/measure_play_frames.sh" "$bin" 1)
}

idle_round() {
    printf 'set pref TutorialIsDone_SaveKey0 int 1\nload Game\nwait 4.5\npress Pause\nframes 60\nplay 10\n' \
        >"$tmp/paused.txt"
    rm -rf "$tmp/data"
    "$bin" --data-dir "$tmp/data" --seed 3 --set network=off "${size[@]}" --screen Game \
        --script "$tmp/paused.txt" 2>/dev/null | sed -n 's/.*"cpuSeconds":\([0-9.]*\).*/idleGame \1/p' \
        >>"$results"
    "$floorBin" 10 1920 1080 | sed -n 's/.*"cpuSeconds":\([0-9.]*\).*/idleFloor \1/p' >>"$results"
}

headless_round() {
    "$here/measure_autoplay_speed.sh" "$bin" 3 |
        sed -n 's/.* = \([0-9]*\) x real time.*/headlessSpeed \1/p' >>"$results"
}

[ -x "$bin" ] && [ -x "$floorBin" ] && [ -x "$bench" ] ||
    { echo "build $bin, $floorBin and $bench first (make bench does)" >&2; exit 1; }
first_frame "$tmp/warm" >/dev/null  # fills the cache the warm starts read
first_frame "$tmp/warm" --screen Game >/dev/null
alloc_sites_round
for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    startup_round "$round"
    frame_round
    stretch_round
    idle_round
    headless_round
done

python3 - "$results" <<'PY'
import statistics, sys
values = {}
for line in open(sys.argv[1]):
    name, value = line.split()
    values.setdefault(name, []).append(float(value))
m = lambda name: statistics.median(values[name]) if name in values else float("nan")
def row(figure, value, floor, unit, goal):
    ratio = f"{value / floor:6.2f} x" if floor == floor and floor > 0 else "        "
    floor_text = f"{floor:9.3f} {unit}" if floor == floor else " " * (10 + len(unit))
    print(f"{figure:<44} {value:9.3f} {unit}   floor {floor_text}  {ratio}   goal {goal}")
print("medians over the rounds")
row("first frame, start screen, cache filled", m("startWarm"), m("startFloor"), "ms", "<= 2.5 x")
row("first frame, start screen, cache empty", m("startCold"), m("startFloor"), "ms", "<= 4 x")
row("first frame, play screen, cache filled", m("startGame"), m("startFloor"), "ms", "<= 3 x")
row("play frame, median", m("frameMedian"), m("frameFloor"), "ms", "<= 2 x")
row("play frame, p99", m("frameP99"), m("frameFloor"), "ms", "")
row("play frame, longest", m("frameLongest"), m("frameFloor"), "ms", "<= 16.7 ms")
for path, suffix, goal in [("", "", "<= 16.7 ms"), (", Xvfb OpenGL", "Gl", "<= 33 ms")]:
    for level in ["Lost", "Won"]:
        for cache, key in [("filled", ""), ("empty", "Cold")]:
            row(f"map, {level.lower()} level, cache {cache}{path}", m(f"stretch{level}{key}{suffix}"),
                float("nan"), "ms", goal)
row("paused 10 s, processor time", m("idleGame"), m("idleFloor"), "s ", "<= 1.5 x")
row("allocations a play frame, median", m("allocsMedian"), float("nan"), "  ", "")
row("allocations a play frame, p99", m("allocsP99"), float("nan"), "  ", "")
row("allocations a play frame, worst", m("allocsWorst"), float("nan"), "  ", "")
for figure in ["Median", "P99", "Worst"]:
    row(f"allocations in play, ours, {figure.lower()}", m(f"oursAllocs{figure}"), float("nan"),
        "  ", "0")
for figure in ["Median", "P99", "Worst"]:
    row(f"allocations in play, SDL's own, {figure.lower()}", m(f"sdlAllocs{figure}"),
        float("nan"), "  ", "")
row("headless, twelve levels, x real time", m("headlessSpeed"), float("nan"), "x ", ">= 10000")
PY
