#!/usr/bin/env bash
# Plays seeded levels in two builds (natively and under Node) and compares the game's state
# frame for frame: the dump and the first enemies of the level after every frame, on levels left
# to themselves; then the built-in player's twelve levels, level by level. The random
# numbers are the game's own mapping of the engine's bits, so one seed must give one game in
# every build. Prints where the first frame differs, and fails then.
#
#   tools/web/compare_seeded_levels.sh NATIVE NODE      (e.g. build/debug/greyhide
#                                                        build/web/greyhide-node)
set -euo pipefail
native="$1"
node="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Level, seed, seconds: the first level's lesson, a middle level and the last, each long
# enough for several enemies' runs, the greys they draw and lives lost to them.
runs=("1 3 30" "6 5 50" "11 9 30")
failed=0
for run in "${runs[@]}"; do
    read -r level seed seconds <<<"$run"
    script="$tmp/level-$level.txt"
    {
        echo "set network off"
        echo "set var Variables.CurrentLevel $level"
        echo "load Game"
        for ((frame = 0; frame < seconds * 60; frame++)); do
            echo "frames 1"
            echo "dump"
            echo "inspect EnemiesPack0_EnemyCtrl1"
            echo "inspect EnemiesPack0_EnemyCtrl2"
        done
    } >"$script"
    for build in native node; do
        "${!build}" --headless --data-dir "$tmp/$build-$level" --seed "$seed" --fps 60 \
            --script "$script" >"$tmp/$build-$level.out" 2>"$tmp/$build-$level.err" ||
            { echo "level $level: the $build build failed: $(tail -n 3 "$tmp/$build-$level.err")"; failed=1; }
    done
    if python3 - "$tmp/native-$level.out" "$tmp/node-$level.out" "$level" "$seed" <<'PY'; then
import json, sys
native, node = (open(path).read().splitlines() for path in sys.argv[1:3])
level, seed = sys.argv[3:5]
def state(line):
    try:
        value = json.loads(line)
    except ValueError:
        return line
    # The log says how each build failed to reach the network, in its own words.
    if isinstance(value, dict):
        value.pop("log", None)
    return value
# Each frame answers "ok", then its dump and the two enemies: four lines.
frame_lines = 4
lines = [(state(a), state(b)) for a, b in zip(native, node)]
for i, (a, b) in enumerate(lines):
    if a != b:
        print(f"level {level}, seed {seed}: frame {max(i - 3, 0) // frame_lines + 1} differs:\n"
              f"  native {json.dumps(a)[:400]}\n  node   {json.dumps(b)[:400]}")
        sys.exit(1)
if len(native) != len(node):
    print(f"level {level}: {len(native)} lines natively, {len(node)} under Node")
    sys.exit(1)
dumps = [a for a, _ in lines if isinstance(a, dict) and "frame" in a]
print(f"level {level}, seed {seed}: {len(dumps)} frames alike, to {dumps[-1]['time']:.1f} s "
      f"of game time on screen {dumps[-1]['screen']}")
PY
        :
    else
        failed=1
    fi
done
# The built-in player wins or loses each level at a time that every random draw moves.
for build in native node; do
    "${!build}" --headless --data-dir "$tmp/$build-autoplay" --seed 3 --autoplay --levels 0-11 \
        >"$tmp/$build-autoplay.jsonl" 2>"$tmp/$build-autoplay.err" || true
done
if cmp -s "$tmp/native-autoplay.jsonl" "$tmp/node-autoplay.jsonl" &&
    [ "$(wc -l <"$tmp/native-autoplay.jsonl")" -eq 12 ]; then
    echo "the built-in player: 12 levels alike"
else
    echo "the built-in player's levels differ:"
    diff "$tmp/native-autoplay.jsonl" "$tmp/node-autoplay.jsonl" | head -n 6 | sed 's/^/  /'
    failed=1
fi
exit "$failed"
