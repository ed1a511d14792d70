#!/usr/bin/env bash
# The longest frame of two screen changes through the real host, drawn offscreen at 1920x1080
# with the software renderer: from pressing level 1 on the level map to the play screen's
# countdown, and the win window's arrival on level 12. Each frame is timed from its start to
# the end of its present (`frametimes`); a few runs of each, in turns, with the art cache on disk
# of their own, filled by a first run of each.
# Usage: tools/measure_screen_change.sh [path/to/greyhide] [runs]
set -euo pipefail
bin=${1:-build/release/greyhide}
runs=${2:-3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$tmp/cache"
args=(--seed 4 --set network=off --set ads.loadSeconds=0 --set ads.interstitialFill=false
    --set window.width=1920 --set window.height=1080)

cat >"$tmp/level.txt" <<'EOF_SCRIPT'
set pref TutorialIsDone_SaveKey0 int 1
load Levels
wait 1
frametimes
press LoadLevel0
wait 1.5
frametimes
dump
EOF_SCRIPT
{
    echo "set pref RuneCount_SaveKey int 10"
    echo "set var Variables.CurrentLevel 11"
    echo "load Game"
    echo "wait 4.1"
    echo "call GameController.AddRune"
    echo "call GameController.AddRune"
    echo "call GameController.PlayerLose false"
    for _ in $(seq 18); do echo "call GameController.AvoidEnemy 0"; done
    echo "call GameController.AddRune"
    echo "call GameController.AvoidEnemy 0"
    echo "frames 30"
    echo "frametimes"
    echo "call GameController.PlayerLose true"
    echo "wait 1.5"
    echo "frametimes"
    echo "inspect WinWindow"
} >"$tmp/win.txt"

# The longest frame of the stretch the script times second; fails unless `check` holds for the
# script's last reply.
longest() {
    local script=$1 screen=$2 check=$3
    rm -rf "$tmp/data"
    "$bin" --data-dir "$tmp/data" "${args[@]}" --screen "$screen" --script "$script" \
        >"$tmp/out" 2>"$tmp/err" || { echo "the run failed: $(cat "$tmp/err")" >&2; exit 1; }
    python3 - "$tmp/out" "$check" <<'PY'
import json, sys
replies = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
timed = [r for r in replies if "longestMs" in r]
assert eval(sys.argv[2], {"d": replies[-1]}), "the stretch did not reach its screen"
print(f"{timed[1]['longestMs']:.1f}")
PY
}

level=()
win=()
longest "$tmp/level.txt" Levels 'd["screen"] == "Game"' >/dev/null  # fills the cache
longest "$tmp/win.txt" Game 'd["activeSelf"]' >/dev/null
for run in $(seq "$runs"); do
    level+=("$(longest "$tmp/level.txt" Levels 'd["screen"] == "Game"')")
    win+=("$(longest "$tmp/win.txt" Game 'd["activeSelf"]')")
done
echo "longest frame, level map to countdown (ms): ${level[*]} (goal at most 16.7)"
echo "longest frame, win window appearing (ms):   ${win[*]} (goal at most 16.7)"
