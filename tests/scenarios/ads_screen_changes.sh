#!/usr/bin/env bash
# Screen changes through the ad manager: an interstitial once the click counter reaches four,
# the change when it is closed (by its button or the back key), and the banner on the play
# screen alone.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
run() {  # script on stdin; prints the JSON replies, one a line
    json_replies --fps 20 --set ads.loadSeconds=0.5 --set ads.interstitialFill=true \
        --set ads.bannerFill=true --set pomvex.baseUrl=http://127.0.0.1:9
}

mapfile -t replies < <(run <<'SCRIPT'
wait 1
set var ADS.countADS 4
call ADS.ShowInterstitialAndLoadScene Levels
frames 4
dump
inspect AdClose
press AdClose
frames 2
dump
inspect AdClose
SCRIPT
)
[ "${#replies[@]}" -eq 4 ] || fail "expected four replies, got ${#replies[@]}"
expect_json "$(reply_to dump)" 'd["screen"] == "StartScreen" and d["vars"]["ADS.countADS"] == 0' \
    "at four clicks the loaded interstitial comes first and the counter starts again"
expect_json "$(reply_to dump)" '"AD_INTERSITIAL_ADMOB" in d["analytics"] and "AD_INTERSITIAL" in d["analytics"]' \
    "the opened interstitial is reported"
expect_json "$(reply_to 'inspect AdClose')" 'd["activeInHierarchy"]' "the close button is on screen"
expect_json "$(reply_to dump 2)" 'd["screen"] == "Levels"' "closing the ad changes the screen"
expect_json "$(reply_to 'inspect AdClose' 2)" 'not d["activeInHierarchy"]' "the ad is gone"

mapfile -t replies < <(run <<'SCRIPT'
wait 1
set var ADS.countADS 3
call ADS.ShowInterstitialAndLoadScene Game
dump
frames 2
dump
inspect AdBanner
ads interstitial none
set var ADS.countADS 9
call ADS.ShowInterstitialAndLoadScene Levels
frames 2
dump
inspect AdBanner
SCRIPT
)
[ "${#replies[@]}" -eq 5 ] || fail "expected five replies, got ${#replies[@]}"
expect_json "$(reply_to dump)" 'd["vars"]["ADS.countADS"] == 4' "below four clicks the change counts one more"
expect_json "$(reply_to dump 2)" 'd["screen"] == "Game" and d["analytics"].count("AD_BANNER") == 1' \
    "the play screen shows the banner and reports it"
expect_json "$(reply_to 'inspect AdBanner')" 'd["activeInHierarchy"]' "the banner is drawn on the play screen"
expect_json "$(reply_to dump 3)" 'd["screen"] == "Levels" and d["analytics"].count("AD_BANNER") == 1' \
    "with no interstitial loaded the screen changes at once, and hiding reports nothing"
expect_json "$(reply_to 'inspect AdBanner' 2)" 'not d["activeInHierarchy"]' "the banner is hidden off the play screen"

mapfile -t replies < <(run <<'SCRIPT'
wait 1
ads interstitial loaded
set var ADS.countADS 4
call ADS.ShowInterstitialAndLoadScene Choose
key back
frames 2
dump
SCRIPT
)
expect_json "$(reply_to dump)" 'd["screen"] == "Choose"' "the back key closes the interstitial too"
# A level left from the pause window with an interstitial due stands still behind the ad: a
# minute there wins or loses nothing, and the scale the button set is back once it closes.
mapfile -t replies < <(run <<'SCRIPT'
set pref TutorialIsDone_SaveKey0 int 1
set var Variables.CurrentLevel 0
load Game
wait 5
call GameController.OnClick_Pause
ads interstitial loaded
set var ADS.countADS 10
call GameController.OnClick_ToLevels
dump
wait 60
dump
press AdClose
frames 2
dump
SCRIPT
)
expect_json "$(reply_to dump 2)" "d['screen'] == 'Game' and d['time'] == $(python3 -c "import json,sys; print(json.loads(sys.argv[1])['time'])" "$(reply_to dump 1)")" \
    "no game time passes under the interstitial"
expect_json "$(reply_to dump 3)" 'd["screen"] == "Levels" and d["timeScale"] == 1 and d["prefs"].get("LevelStars_SaveKey0", 0) == 0 and d["prefs"].get("RuneCount_SaveKey", 0) == 0' \
    "closing it changes the screen with no level result stored"
echo "ads_screen_changes: ok"
