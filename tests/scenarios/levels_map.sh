#!/usr/bin/env bash
# The level map through the real binary: a fresh install's map and its locked levels, the
# stars and the boss level next after three wins, the endless mode at 36 stars, and the
# rune-for-ad window paying only for a finished video.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
run() {  # script on stdin; prints the JSON replies, one a line
    rm -rf "$tmp/data"
    json_replies --lang en --fps 30 --seed 5 --screen Levels --set ads.loadSeconds=0 \
        --set ads.interstitialFill=false --set ads.rewardedFill=true \
        --set pomvex.baseUrl=http://127.0.0.1:9
}

# ---- A fresh install ----
mapfile -t replies < <(run <<'SCRIPT'
frames 2
inspect LoadLevel0
inspect LoadLevel1
inspect InfinityLvlButton
inspect RuneCountTxt
press LoadLevel1
press LoadLevel11
frames 5
dump
press LoadLevel0
inspect LoadingWindow
wait 1
dump
SCRIPT
)
[ "${#replies[@]}" -eq 7 ] || fail "expected seven replies, got ${#replies[@]}"
expect_json "${replies[0]}" 'd["picture"] == "levels/level_next.svg"' "level 1 is the one to play"
expect_json "${replies[1]}" 'd["picture"] == "levels/level_locked.svg"' "level 2 is locked"
expect_json "${replies[2]}" 'not d["activeInHierarchy"]' "no endless mode without stars"
expect_json "${replies[3]}" 'd["text"] == "0"' "no runes yet"
expect_json "${replies[4]}" 'd["screen"] == "Levels" and d["vars"]["ADS.countADS"] == 0' \
    "locked levels neither start nor count"
expect_json "${replies[5]}" 'd["activeInHierarchy"]' "a level covers the map while it loads"
expect_json "${replies[6]}" 'd["screen"] == "Game" and d["vars"]["Variables.CurrentLevel"] == 0 and not d["vars"]["Variables.InfinityLvl"]' \
    "level 1 starts"

# ---- Three levels won ----
mapfile -t replies < <(run <<'SCRIPT'
set pref LevelStars_SaveKey0 int 3
set pref LevelStars_SaveKey1 int 1
set pref LevelStars_SaveKey2 int 2
load Levels
frames 2
inspect LoadLevel2
inspect Stars
inspect LoadLevel3
inspect LoadLevel4
press LoadLevel3
wait 1
dump
SCRIPT
)
expect_json "${replies[0]}" 'd["picture"] == "levels/level_done.svg"' "a won level shows it"
expect_json "${replies[1]}" 'd["activeSelf"]' "the first won level shows its stars"
expect_json "${replies[2]}" 'd["picture"] == "levels/level_boss_next.svg"' "the first boss is next"
expect_json "${replies[3]}" 'd["picture"] == "levels/level_locked.svg"' "the level after it is locked"
expect_json "${replies[4]}" 'd["screen"] == "Game" and d["vars"]["Variables.CurrentLevel"] == 3' \
    "the boss level starts"

# ---- 35 and 36 stars ----
all_stars() {  # the stars of the last level
    for level in $(seq 0 10); do echo "set pref LevelStars_SaveKey$level int 3"; done
    echo "set pref LevelStars_SaveKey11 int $1"
}
mapfile -t replies < <({ all_stars 2; cat <<'SCRIPT'
load Levels
frames 2
inspect InfinityLvlButton
SCRIPT
} | run)
expect_json "${replies[0]}" 'not d["activeInHierarchy"]' "35 stars keep the endless mode shut"

mapfile -t replies < <({ all_stars 3; cat <<'SCRIPT'
set var Variables.CurrentLevel 4
load Levels
frames 2
inspect InfinityLvlButton
press InfinityLvlButton
wait 1
dump
SCRIPT
} | run)
expect_json "${replies[0]}" 'd["activeInHierarchy"]' "36 stars open the endless mode"
expect_json "${replies[1]}" 'd["screen"] == "Game" and d["vars"]["Variables.CurrentLevel"] == 11 and d["vars"]["Variables.InfinityLvl"]' \
    "the endless mode plays the last level"
expect_json "${replies[1]}" 'd["vars"]["ADS.countADS"] == 2' "one press and one screen change"

# ---- The rune-for-ad window ----
for outcome in finished skipped failed; do
    mapfile -t replies < <(run <<SCRIPT
set pref RuneCount_SaveKey int 100
load Levels
wait 0.5
press OpenADSWindow
set var ADS.countADS 0
press NoShowADS
inspect LevelsManager
ads rewarded $outcome
press YesShowADS
wait 1
inspect RuneCountTxt
inspect LevelsManager
dump
SCRIPT
)
    # Seed 5 draws a limit above 0, so the refusal raises the offer to 20.
    expect_json "${replies[0]}" 'd["stepMax"] >= 1 and d["ADS_AddSoulStep"] == 1 and d["soulCount"] == 20' \
        "$outcome: a refusal below the limit raises the offer"
    offered=20
    if [ "$outcome" = finished ]; then
        expect_json "${replies[1]}" "d['text'] == '$((100 + offered))'" "a finished video pays the offer"
        expect_json "${replies[2]}" 'd["soulCount"] == 10 and d["ADS_AddSoulStep"] == 0' "and resets it"
        expect_json "${replies[3]}" "d['prefs']['RuneCount_SaveKey'] == $((100 + offered)) and 'AD_REWARDED_RUNES_FINISH' in d['analytics']" \
            "the runes are stored and reported"
    else
        expect_json "${replies[1]}" 'd["text"] == "100"' "a $outcome video pays nothing"
        expect_json "${replies[2]}" "d['soulCount'] == $offered" "and keeps the offer"
        expect_json "${replies[3]}" "d['prefs']['RuneCount_SaveKey'] == 100" "nothing is stored"
    fi
done
echo "levels_map: ok"
