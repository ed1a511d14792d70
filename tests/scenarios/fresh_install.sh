#!/usr/bin/env bash
# A fresh data dir dumps the fresh-install state: nothing stored, the statics at their start.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"

state=$(echo dump | "$bin" --headless --data-dir "$tmp/data" --script - 2>"$tmp/err")
expect_json "$state" 'd["screen"] == "StartScreen" and d["frame"] == 0' "starts on screen 0"
expect_json "$state" 'd["prefs"] == {}' "a fresh install has nothing stored"
expect_json "$state" 'd["opened"] == [] and d["toasts"] == []' "nothing opened or shown"
# Every shared static the game registers, at its initial value.
expect_json "$state" 'd["vars"] == {
    "Variables.CurrentLevel": 0, "Variables.InfinityLvl": False,
    "Variables.CurrentCharacter": 0, "Variables.BackScreenName": "",
    "Variables.CharactersMax": 10, "Variables.LevelsMax": 12,
    "GameController.gradientValue": 0.5, "GameController.CanSpawnBoss": False,
    "SpriteTilingHelper.TilingSpeedCoefficient": 1.0,
    "ADS.countADS": 0, "ADS.Only5Video": 0}' "the statics start at their initial values"
for file in prefs.sqlite3 log.txt; do
    [ -f "$tmp/data/$file" ] || fail "the data dir has no $file"
done
echo "fresh_install: ok"
