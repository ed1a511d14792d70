#!/usr/bin/env bash
# Winning level 11: stars and runes stored, the win window and its analytics, the banner gone;
# the next-level button on the last level loads it again, and late reports change nothing.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"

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
    echo "call GameController.PlayerLose true"
    echo "wait 1.5"
    echo "inspect WinWindow"
    echo "inspect LoseWindow"
    echo "inspect WinRuneCount_Bonus"
    echo "inspect GameController"
    echo "dump"
    echo "press NextLevel"
    echo "frames 3"
    echo "dump"
    echo "inspect GameController"
} >"$tmp/script"
"$bin" --headless --data-dir "$tmp/data" --fps 60 --seed 4 --set network=off --screen Game --script "$tmp/script" >"$tmp/out" 2>"$tmp/err" ||
    fail "the script failed: $(cat "$tmp/err")"
mapfile -t lines < <(grep '^{' "$tmp/out")
[ "${#lines[@]}" -eq 7 ] || fail "expected seven JSON replies, got ${#lines[@]}"

expect_json "$(reply_to "inspect WinWindow")" 'd["activeSelf"]' "the target reached shows the win window"
expect_json "$(reply_to "inspect LoseWindow")" 'not d["activeSelf"]' "a late boss contact does not also lose the level"
expect_json "$(reply_to "inspect WinRuneCount_Bonus")" 'd["text"] == "+100"' "two new stars are worth 100 runes"
expect_json "$(reply_to "inspect GameController")" 'd["runeCount"] == 2 and d["starsCount"] == 2 and d["levelEnded"]' "late reports are not counted"
expect_json "$(reply_to dump)" 'd["prefs"]["RuneCount_SaveKey"] == 112 and d["prefs"]["LevelStars_SaveKey11"] == 2 and "LEVEL_COMPLETE_11" in d["analytics"] and d["prefs"]["RateAfter2Win_SaveKey"] == 1' \
    "the stars, the runes with their bonus and the win counter are stored once"
expect_json "$(reply_to dump 2)" 'd["screen"] == "Game" and d["vars"]["Variables.CurrentLevel"] == 11 and "BUTTON_START_NEXT_LEVEL" in d["analytics"]' \
    "the next-level button on the last level loads it again"
expect_json "$(reply_to "inspect GameController" 2)" 'd["avoidEnemy"] == 0 and d["runeCount"] == 0 and not d["levelEnded"]' "on a fresh play screen"
echo "level_win_next: ok"
