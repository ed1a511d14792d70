#!/usr/bin/env bash
# The longest frame of whole played stretches through the real host, offscreen at 1920x1080 with
# the software renderer: from pressing a level on the level map, through its countdown and the
# level, to its end window and back to the map. Two stretches: a level left to play itself out
# and lost (the lose window, then "map"), and a level won (the win window with the rating prompt
# a third win brings, "Later", then the map). Each frame is timed from its start to the end of its
# present (`frametimes`); runs with the art cache on disk empty and filled, in turns. Each drawing
# path in PATHS (default all three): offscreen with the software renderer, and under Xvfb with the
# software renderer and with OpenGL (Mesa's llvmpipe).
# Usage: [PATHS="offscreen x11/software x11/opengl"] tools/measure_play_frames.sh [path/to/greyhide] [runs]
set -euo pipefail
bin=${1:-build/release/greyhide}
runs=${2:-3}
read -r -a paths <<<"${PATHS:-offscreen x11/software x11/opengl}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
if [[ " ${paths[*]} " == *" x11/"* ]]; then
    "$(dirname "$0")/install_packages.sh" xvfb xauth libgl1-mesa-dri
fi
args=(--seed 4 --set network=off --set ads.loadSeconds=0 --set ads.interstitialFill=false
    --set window.width=1920 --set window.height=1080 --screen Levels)

{
    echo "set pref TutorialIsDone_SaveKey0 int 1"
    echo "wait 1"
    echo "frametimes"
    echo "press LoadLevel0"
    echo "wait 45"
    echo "inspect LoseWindow"
    echo "press ToLevels"
    echo "wait 2"
    echo "frametimes"
    echo "dump"
} >"$tmp/lose.txt"
{
    echo "set pref TutorialIsDone_SaveKey0 int 1"
    echo "set pref RateAfter2Win_SaveKey int 2"
    echo "wait 1"
    echo "frametimes"
    echo "press LoadLevel0"
    echo "wait 4.1"
    echo "call GameController.AddRune"
    echo "call GameController.AddRune"
    echo "call GameController.PlayerLose false"
    for _ in $(seq 18); do echo "call GameController.AvoidEnemy 0"; done
    echo "call GameController.AddRune"
    echo "call GameController.AvoidEnemy 0"
    echo "wait 4"
    echo "inspect WinWindow"
    echo "press No"
    echo "wait 1"
    echo "press ToLevels"
    echo "wait 2"
    echo "frametimes"
    echo "dump"
} >"$tmp/win.txt"

# The longest frame (ms) of one run's timed stretch; the cache dir, then the script. Fails unless
# the end window showed and the run ended on the map.
longest() {
    rm -rf "$tmp/data"
    env XDG_CACHE_HOME="$1" "${drawing[@]}" "$bin" --data-dir "$tmp/data" "${args[@]}" --script "$2" \
        >"$tmp/out" 2>"$tmp/err" || { echo "the run failed: $(tail -3 "$tmp/err")" >&2; exit 1; }
    python3 - "$tmp/out" <<'PY'
import json, sys
replies = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
window = [r for r in replies if "activeSelf" in r]
assert window and window[0]["activeSelf"], "the level's end window did not show"
assert replies[-1]["screen"] == "Levels", "the run did not end on the level map"
timed = [r for r in replies if "longestMs" in r]
print(f"{timed[1]['longestMs']:.1f}")
PY
}

for path in "${paths[@]}"; do
    case $path in
        offscreen) drawing=(SDL_VIDEODRIVER=offscreen) ;;
        x11/software | x11/opengl)
            drawing=(xvfb-run -a -s "-screen 0 1920x1080x24" env SDL_VIDEODRIVER=x11
                SDL_RENDER_DRIVER="${path#x11/}") ;;
        *) echo "unknown drawing path $path (offscreen, x11/software or x11/opengl)" >&2; exit 1 ;;
    esac
    # Under Xvfb a present waits for the next refresh, so a frame is timed as a whole number of
    # 60 Hz periods: 33 ms is a frame that missed none but its own.
    goal=16.7
    [ "$path" != offscreen ] && goal=33
    rm -rf "$tmp/warm"
    loseCold=() loseWarm=() winCold=() winWarm=()
    longest "$tmp/warm" "$tmp/lose.txt" >/dev/null  # fills the warm cache
    longest "$tmp/warm" "$tmp/win.txt" >/dev/null
    for run in $(seq "$runs"); do
        loseCold+=("$(longest "$tmp/cold$run" "$tmp/lose.txt")")
        loseWarm+=("$(longest "$tmp/warm" "$tmp/lose.txt")")
        winCold+=("$(longest "$tmp/coldwin$run" "$tmp/win.txt")")
        winWarm+=("$(longest "$tmp/warm" "$tmp/win.txt")")
        rm -rf "$tmp/cold$run" "$tmp/coldwin$run"
    done
    echo "$path: longest frame, map to a lost level and back (ms), cache empty:  ${loseCold[*]} (goal at most $goal)"
    echo "$path: longest frame, map to a lost level and back (ms), cache filled: ${loseWarm[*]} (goal at most $goal)"
    echo "$path: longest frame, map to a won level and back (ms), cache empty:   ${winCold[*]} (goal at most $goal)"
    echo "$path: longest frame, map to a won level and back (ms), cache filled:  ${winWarm[*]} (goal at most $goal)"
done
