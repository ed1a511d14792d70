#!/usr/bin/env bash
# The character screen as a player meets it: a hero bought with runes and then chosen, a hero
# unlocked by two videos with a skipped one between them, the hero of all 36 stars, paging by
# the arrows and by a swipe, and back to the screen that opened it.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
run() {  # script on stdin; prints the JSON replies, one a line
    json_replies --lang en --fps 20 --set ads.loadSeconds=0.5 --set ads.rewardedFill=true \
        --set ads.videoSeconds=5 --set pomvex.baseUrl=http://127.0.0.1:9
}

mapfile -t replies < <(run <<'SCRIPT'
set pref RuneCount_SaveKey int 250
set var Variables.BackScreenName Levels
wait 1
load Choose
frames 2
inspect BntText
press Right
inspect BntRUNEText
press Character
inspect BntText
inspect RuneCountTxt
press Character
dump
swipe 1150 540 800 540
inspect ChooseManager
press Character
wait 3.2
inspect AdSkip
press AdSkip
frames 3
inspect ChooseManager
wait 1
ads rewarded finished
press Character
frames 3
inspect BntADSText
wait 1
ads rewarded finished
press Character
frames 3
inspect BntText
press Left
press Left
inspect ChooseManager
press Back
frames 2
# The presses so far have earned an interstitial; the screen changes once it is closed.
press AdClose
wait 1
dump
SCRIPT
)
[ "${#replies[@]}" -eq 12 ] || fail "expected twelve replies, got ${#replies[@]}"
expect_json "${replies[0]}" 'd["text"] == "CHOOSEN"' "the first hero is open and chosen"
expect_json "${replies[1]}" 'd["text"] == "250" and d["activeSelf"]' "the second costs 250 runes"
expect_json "${replies[2]}" 'd["text"] == "CHOOSE"' "bought with exactly its price, it is open, not chosen"
expect_json "${replies[3]}" 'd["text"] == "0"' "and the runes are spent"
expect_json "${replies[4]}" 'd["prefs"]["CurrentCharacter_SaveKey"] == 1 and d["vars"]["Variables.CurrentCharacter"] == 1' \
    "a second press chooses it"
expect_json "${replies[5]}" 'd["currentCharacterI"] == 2' "a swipe to the left brings the next hero"
expect_json "${replies[6]}" 'd["activeInHierarchy"]' "its button starts a video"
expect_json "${replies[7]}" 'not d["adsOpenFixISActive"]' "a skipped video no longer blocks the next"
expect_json "${replies[8]}" 'd["text"] == "1" and d["activeSelf"]' "one finished video of two"
expect_json "${replies[9]}" 'd["text"] == "CHOOSE"' "the second opens the hero"
expect_json "${replies[10]}" 'd["currentCharacterI"] == 0' "the arrows page back"
expect_json "${replies[11]}" 'd["screen"] == "Levels" and d["prefs"]["CharacterIsOpen_SaveKey2"] == 1' \
    "back goes, behind the interstitial, to the screen that opened it"
expect_json "${replies[11]}" '"AD_REWARDED_CHARACTER_FINISH" in d["analytics"]' "the hero videos are reported"

# Every star won opens the heroes at indices 3, 5 and 9; one fewer keeps the last one shut.
stars() {  # STARS-PER-LEVEL...; prints the dump after a visit of a fresh install
    rm -rf "$tmp/data"
    {
        level=0
        for s in "$@"; do echo "set pref LevelStars_SaveKey$level int $s"; level=$((level + 1)); done
        echo "load Choose"
        echo "frames 2"
        echo "dump"
    } | run
}
all=$(stars 3 3 3 3 3 3 3 3 3 3 3 3)
expect_json "$all" 'all(d["prefs"].get(f"CharacterIsOpen_SaveKey{i}") == 1 for i in (3, 5, 9))' \
    "36 stars open heroes 3, 5 and 9"
short=$(stars 3 3 3 3 3 3 3 3 3 3 3 2)
expect_json "$short" '"CharacterIsOpen_SaveKey9" not in d["prefs"] and d["prefs"]["CharacterIsOpen_SaveKey3"] == 1' \
    "35 stars leave the last hero shut"
echo "choose_unlocks: ok"
