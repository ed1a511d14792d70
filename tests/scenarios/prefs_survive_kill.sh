#!/usr/bin/env bash
# Stored settings survive a kill -9 right after the game replied to the write.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"

coproc GAME { exec "$bin" --headless --data-dir "$tmp/data" --script - 2>"$tmp/err"; }
pid=$GAME_PID
send() {  # a command, then its reply line
    echo "$1" >&"${GAME[1]}"
    read -r -t 20 reply <&"${GAME[0]}" || fail "no reply to '$1': $(cat "$tmp/err")"
    [ "$reply" = ok ] || fail "'$1' replied '$reply'"
}
send "frames 2"
send "set pref RuneCount_SaveKey int 250"
send "set pref LevelStars_SaveKey0 int 3"
send "set pref PersonolizedAdsCheck.NonPersonKey string 1"
send "set pref RuneCount_SaveKey int 300"
{
    kill -9 "$pid"
    wait "$pid"
} 2>/dev/null || true

state=$(echo dump | "$bin" --headless --data-dir "$tmp/data" --script - 2>/dev/null)
expect_json "$state" 'd["prefs"] == {"RuneCount_SaveKey": 300, "LevelStars_SaveKey0": 3,
    "PersonolizedAdsCheck.NonPersonKey": "1"}' "every acknowledged write survives the kill"
echo "prefs_survive_kill: ok"
