#!/usr/bin/env bash
# Desktop controls reach the play screen headless: keys and the wheel step the grey, a pad axis
# sets it, P pauses and then the grey stays; bad arguments stop the script.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
grey() { echo "abs(d['vars']['GameController.gradientValue'] - $1) < 1e-4"; }

mapfile -t replies < <(json_replies --set pomvex.baseUrl=http://127.0.0.1:9 <<'SCRIPT'
set pref TutorialIsDone_SaveKey0 int 1
load Game
wait 4.5
key left
key a
dump
wheel 3
key d
dump
pad axis 0.8
dump
key p
key right
wheel 2
pad axis 0.1
dump
inspect PauseWindow
SCRIPT
)
expect_json "$(reply_to dump 1)" "$(grey 0.4)" "left and A step the grey down"
expect_json "$(reply_to dump 2)" "$(grey 0.6)" "the wheel and D step it up"
expect_json "$(reply_to dump 3)" "$(grey 0.8)" "a pad axis sets it"
expect_json "$(reply_to dump 4)" "$(grey 0.8) and d['timeScale'] == 0" "P pauses and the grey stays"
expect_json "$(reply_to 'inspect PauseWindow')" 'd["activeInHierarchy"]' "the pause window is up"

state=$(printf 'set pref TutorialIsDone_SaveKey0 int 1\nload Game\nwait 4.5\npad start\ndump\n' |
    json_replies --set pomvex.baseUrl=http://127.0.0.1:9)
expect_json "$state" 'd["timeScale"] == 0' "the pad's Start pauses"

for bad in "key q" "wheel up" "pad axis 1.5" "pad axis" "pad select"; do
    status=0
    printf '%s\n' "$bad" | "$bin" --headless --data-dir "$tmp/data" --script - >/dev/null \
        2>"$tmp/err" || status=$?
    [ "$status" -eq 2 ] || fail "'$bad' exits $status"
    grep -qF "usage: ${bad%% *}" "$tmp/err" || fail "'$bad' says: $(cat "$tmp/err")"
done
echo "desktop_controls: ok"
