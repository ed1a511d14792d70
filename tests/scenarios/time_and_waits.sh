#!/usr/bin/env bash
# Frames, waits and clocks follow the frame order: a frame's game step is the real frame time,
# at most 1/3 s, times the time scale; `wait` counts simulated real time.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
dumps() {  # frames per second; script on stdin; prints the dump lines
    json_replies --fps "$1"
}
close() { echo "abs($1 - $2) < 1e-4"; }

mapfile -t states < <(printf 'dump\nwait 1\ndump\nframes 5\ndump\nwait 0.25\ndump\n' | dumps 10)
[ "${#states[@]}" -eq 4 ] || fail "expected four dumps, got ${#states[@]}"
expect_json "$(reply_to dump)" 'd["frame"] == 0 and d["time"] == 0 and d["realTime"] == 0' \
    "nothing has run before the first command"
expect_json "$(reply_to dump)" 'd["timeScale"] == 1' "time runs at full speed"
expect_json "$(reply_to dump 2)" "d['frame'] == 10 and $(close 'd["time"]' 1) and $(close 'd["realTime"]' 1)" \
    "wait 1 at 10 fps runs ten frames of a second"
expect_json "$(reply_to dump 3)" "d['frame'] == 15 and $(close 'd["time"]' 1.5)" "frames 5 runs five frames"
expect_json "$(reply_to dump 4)" "d['frame'] == 18 and $(close 'd["realTime"]' 1.8)" \
    "a wait that is not a whole number of frames runs the next whole frame"

# At 2 fps a frame is 0.5 s of real time but only 1/3 s of game time.
state=$(printf 'wait 2\ndump\n' | dumps 2)
expect_json "$state" "d['frame'] == 4 and $(close 'd["realTime"]' 2) and $(close 'd["time"]' 4/3)" \
    "a slow frame advances the game clock by at most 1/3 s"

# The statics set by a script survive a screen change and the frames after it.
state=$(printf 'set var Variables.CurrentLevel 5\nset var Variables.InfinityLvl true\nset var Variables.BackScreenName Levels\nload Game\nwait 0.5\ndump\n' | dumps 60)
expect_json "$state" 'd["screen"] == "Game" and d["frame"] == 30' "load replaces the screen"
expect_json "$state" 'd["vars"]["Variables.CurrentLevel"] == 5 and d["vars"]["Variables.InfinityLvl"] is True and d["vars"]["Variables.BackScreenName"] == "Levels"' \
    "the statics keep their values across a screen change"
echo "time_and_waits: ok"
