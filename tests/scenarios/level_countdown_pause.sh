#!/usr/bin/env bash
# The play screen's start: a 3-2-1 countdown that freezes game time for four seconds, then
# play; the pause button and the app going to the background open the pause window.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"

cat >"$tmp/script" <<'EOF_SCRIPT'
set pref TutorialIsDone_SaveKey0 int 1
load Game
frames 1
dump
wait 2.05
inspect StartDelayTimer
press Pause
inspect PauseWindow
wait 2.1
dump
inspect StartDelayTimer
press Pause
inspect PauseWindow
dump
press Resume
app pause
inspect PauseWindow
app resume
dump
EOF_SCRIPT
"$bin" --headless --data-dir "$tmp/data" --fps 60 --seed 3 --set network=off --screen Game --script "$tmp/script" >"$tmp/out" 2>"$tmp/err" ||
    fail "the script failed: $(cat "$tmp/err")"
mapfile -t lines < <(grep '^{' "$tmp/out")
[ "${#lines[@]}" -eq 9 ] || fail "expected nine JSON replies, got ${#lines[@]}"

expect_json "$(reply_to dump)" 'd["timeScale"] == 0 and d["screen"] == "Game"' "the countdown freezes the game at once"
expect_json "$(reply_to 'inspect StartDelayTimer')" 'd["text"] == "2"' "two seconds in, the countdown reads 2"
expect_json "$(reply_to 'inspect PauseWindow')" 'not d["activeSelf"]' "pause does nothing during the countdown"
python3 - "$(reply_to dump)" "$(reply_to dump 2)" <<'PY' || fail "four real seconds pass with the game clock still"
import json, sys
first, after = (json.loads(a) for a in sys.argv[1:])
assert after["timeScale"] == 1, after["timeScale"]
real = after["realTime"] - first["realTime"]
game = after["time"] - first["time"]
# Only the frames after the countdown's end move the game clock.
assert real > 4.1 and game < real - 4.0 + 0.02, (real, game)
PY
expect_json "$(reply_to 'inspect StartDelayTimer' 2)" 'd["text"] == "START" and d["state"] == "Pop"' "the countdown ends on START, which pops"
expect_json "$(reply_to 'inspect PauseWindow' 2)" 'd["activeSelf"]' "the pause button opens the pause window"
expect_json "$(reply_to dump 3)" 'd["timeScale"] == 0 and d["vars"]["ADS.countADS"] == 1' "and freezes the game, counting the click"
expect_json "$(reply_to 'inspect PauseWindow' 3)" 'd["activeSelf"]' "the app going away pauses the game"
expect_json "$(reply_to dump 4)" 'd["timeScale"] == 0' "coming back leaves it paused"
echo "level_countdown_pause: ok"
