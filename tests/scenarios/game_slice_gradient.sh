#!/usr/bin/env bash
# The play screen's grey level: dragging the gradient scrollbar sets the backdrop's opacity,
# from black at 0 to white at 1, and a reopened screen keeps the value and reacts once.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
close() { echo "abs($1 - $2) < 1e-5"; }

cat >"$tmp/script" <<'EOF_SCRIPT'
# Past the first level's lesson and the start countdown, which hold the field still.
set pref TutorialIsDone_SaveKey0 int 1
load Game
wait 4.1
frames 2
inspect BG
inspect GradientScrollbar
drag GradientScrollbar 0
inspect BG
drag GradientScrollbar 1
inspect BG
drag GradientScrollbar 0.3
inspect BG
call GameController.OnValueChanged_Scrollbar
inspect BG
dump
load Game
frames 1
inspect BG
inspect GradientScrollbar
drag GradientScrollbar 0.7
inspect BG
dump
EOF_SCRIPT
"$bin" --headless --data-dir "$tmp/data" --screen Game --script "$tmp/script" >"$tmp/out" 2>"$tmp/err" ||
    fail "the script failed: $(cat "$tmp/err")"
mapfile -t lines < <(grep '^{' "$tmp/out")
[ "${#lines[@]}" -eq 11 ] || fail "expected eleven JSON replies, got ${#lines[@]}"

expect_json "$(reply_to 'inspect BG')" 'd["colour"] == [1.0, 1.0, 1.0, 0.5] and d["sortingOrder"] < 0' \
    "the backdrop starts white at the grey level's first value, behind everything"
expect_json "$(reply_to 'inspect GradientScrollbar')" "$(close 'd["value"]' 0.5)" "the scrollbar starts where the grey level is"
expect_json "$(reply_to 'inspect BG' 2)" 'd["colour"] == [1.0, 1.0, 1.0, 0.0]' "at 0 the backdrop is fully transparent"
expect_json "$(reply_to 'inspect BG' 3)" 'd["colour"] == [1.0, 1.0, 1.0, 1.0]' "at 1 it is fully opaque"
expect_json "$(reply_to 'inspect BG' 4)" "d['colour'][:3] == [1.0, 1.0, 1.0] and $(close 'd["colour"][3]' 0.3)" \
    "between them its opacity follows and its tint stays"
expect_json "$(reply_to 'inspect BG' 5)" "$(close 'd["colour"][3]' 0.3)" "the scrollbar hook sets the same value again"
expect_json "$(reply_to dump)" "$(close 'd["vars"]["GameController.gradientValue"]' 0.3)" \
    "the grey level is shown with the statics"
expect_json "$(reply_to 'inspect BG' 6)" "$(close 'd["colour"][3]' 0.3)" \
    "a reopened screen starts from the value the last one left"
expect_json "$(reply_to 'inspect GradientScrollbar' 2)" "$(close 'd["value"]' 0.3)" "and so does its scrollbar"
expect_json "$(reply_to 'inspect BG' 7)" "$(close 'd["colour"][3]' 0.7)" "the reopened screen's backdrop reacts"
expect_json "$(reply_to dump 2)" "d['screen'] == 'Game' and $(close 'd["vars"]["GameController.gradientValue"]' 0.7)" \
    "the value follows the new screen's scrollbar"
echo "game_slice_gradient: ok"
