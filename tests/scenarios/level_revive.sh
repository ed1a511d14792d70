#!/usr/bin/env bash
# The revive offer after the last star: a finished video gives one star back and play goes on
# after a real-time countdown; a failed one ends in the lose window.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"

cat >"$tmp/script" <<'EOF_SCRIPT'
set pref TutorialIsDone_SaveKey0 int 1
set var Variables.CurrentLevel 2
load Game
wait 4.1
call GameController.PlayerLose false
call GameController.PlayerLose false
call GameController.PlayerLose false
wait 0.6
inspect ADSWindow
inspect DoubleADStxt
ads rewarded finished
press YesADS
frames 2
inspect GameController
inspect Star0
inspect Star1
wait 4.1
dump
call GameController.PlayerLose false
wait 1.5
inspect LoseWindow
load Game
wait 4.1
call GameController.PlayerLose false
call GameController.PlayerLose false
call GameController.PlayerLose false
wait 0.6
ads rewarded failed
press YesADS
wait 1.5
inspect LoseWindow
EOF_SCRIPT
"$bin" --headless --data-dir "$tmp/data" --fps 60 --seed 5 --screen Game --script "$tmp/script" >"$tmp/out" 2>"$tmp/err" ||
    fail "the script failed: $(cat "$tmp/err")"
mapfile -t lines < <(grep '^{' "$tmp/out")
[ "${#lines[@]}" -eq 8 ] || fail "expected eight JSON replies, got ${#lines[@]}"

expect_json "$(reply_to 'inspect ADSWindow')" 'd["activeSelf"]' "the last star brings the offer"
expect_json "$(reply_to 'inspect DoubleADStxt')" 'd["text"] == "ADD ONE STAR FOR WATCHING A SHORT AD VIDEO?"' "asked in capitals"
expect_json "$(reply_to 'inspect GameController')" 'd["starsCount"] == 1 and not d["levelEnded"] and not d["FirstGameOver"]' "a finished video gives one star"
expect_json "$(reply_to 'inspect Star0')" 'd["picture"].endswith("star_on.svg")' "the first star lights"
expect_json "$(reply_to 'inspect Star1')" 'd["picture"].endswith("star_off.svg")' "the others stay dark"
expect_json "$(reply_to dump)" 'd["timeScale"] == 1 and "AD_REWARDED_RESPAWN_FINISH" in d["analytics"]' "play resumes after the countdown"
expect_json "$(reply_to 'inspect LoseWindow')" 'd["activeSelf"]' "the next last star loses at once"
expect_json "$(reply_to 'inspect LoseWindow' 2)" 'd["activeSelf"]' "a failed video ends in the lose window"
echo "level_revive: ok"
