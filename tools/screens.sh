#!/usr/bin/env bash
# Every screen and window at every window shape from 4:3 to 21:9 and phones, in English and
# Russian, drawn by the SDL host offscreen, plus the consent window of a first start in all 32
# languages, into one folder with an index page: BIN TESTS_BIN OUT_DIR.
set -euo pipefail
bin=$1
tests=$2
out=$3
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

shapes=(1024x768 1280x960 1440x900 1280x720 1920x1080 2340x1080 844x390 2560x1080 3440x1440)
languages=(en ru)
# In the order the script below takes them.
screens=(consent policy start offer rating map characters video play pause revive lose win
    interstitial)

# One run of the game a shape and a language, through every screen as a player meets it.
shoot() {
    local size=$1 lang=$2 prefix=$3
    rm -rf "$tmp/data"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/data" --lang "$lang" \
        --seed 7 --set pomvex.baseUrl=http://127.0.0.1:9 --set ads.loadSeconds=0.2 \
        --set "window.width=${size%x*}" --set "window.height=${size#*x}" --script - \
        >"$tmp/out" 2>"$tmp/err" <<SCRIPT || { cat "$tmp/err" >&2; exit 1; }
frames 2
screenshot ${prefix}_consent.png
press PolicyEnterTextButton
frames 2
screenshot ${prefix}_policy.png
set pref PrivacyPolicyApplyWindow.Appear int 1
set pref TutorialIsDone_SaveKey0 int 1
load StartScreen
frames 3
screenshot ${prefix}_start.png
press OpenADSWindow
frames 10
screenshot ${prefix}_offer.png
load StartScreen
frames 2
call StartScreenManager.OnClick_Rate
frames 3
screenshot ${prefix}_rating.png
load Levels
frames 3
screenshot ${prefix}_map.png
load Choose
frames 3
screenshot ${prefix}_characters.png
wait 1
call ADS.ShowVideoAds
wait 3.2
screenshot ${prefix}_video.png
ads rewarded finished
wait 3
set var ADS.countADS 0
load Levels
frames 2
press LoadLevel0
wait 9
screenshot ${prefix}_play.png
press Pause
frames 2
screenshot ${prefix}_pause.png
press Resume
wait 4
call GameController.PlayerLose false
call GameController.PlayerLose false
call GameController.PlayerLose false
wait 0.7
screenshot ${prefix}_revive.png
press NoADS
wait 2
screenshot ${prefix}_lose.png
set var ADS.countADS 0
load Levels
frames 2
press LoadLevel0
wait 5
call GameController.AvoidEnemy 0
call GameController.AvoidEnemy 0
call GameController.AvoidEnemy 0
call GameController.AvoidEnemy 0
call GameController.AvoidEnemy 0
call GameController.AvoidEnemy 0
wait 3
screenshot ${prefix}_win.png
set var ADS.countADS 10
press NextLevel
frames 3
screenshot ${prefix}_interstitial.png
SCRIPT
}

for lang in "${languages[@]}"; do
    for size in "${shapes[@]}"; do
        shoot "$size" "$lang" "$out/${lang}_${size}"
    done
done
GREYHIDE_CONSENT_PNG_DIR=$(cd "$out" && pwd) "$tests" \
    --gtest_filter='AllLanguages/PrivacyWindowsLanguagesTest.*' >"$tmp/tests" 2>&1 ||
    { cat "$tmp/tests" >&2; exit 1; }

# The index: a row of shapes a screen, English then Russian, then the consent languages.
{
    echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Greyhide screens</title>'
    echo '<style>body{font-family:sans-serif;background:#222;color:#eee}img{height:150px;'
    echo 'margin:2px;border:1px solid #555}a{color:#eee}td{vertical-align:top}</style></head><body>'
    echo '<h1>Greyhide: every screen at every shape</h1>'
    for lang in "${languages[@]}"; do
        echo "<h2>${lang}</h2><table>"
        for screen in "${screens[@]}"; do
            echo "<tr><td>${screen}</td><td>"
            for size in "${shapes[@]}"; do
                file="${lang}_${size}_${screen}.png"
                echo "<a href=\"${file}\"><img src=\"${file}\" title=\"${screen} ${size}\"></a>"
            done
            echo '</td></tr>'
        done
        echo '</table>'
    done
    echo '<h2>The consent window in the 32 languages (1280x720)</h2><p>'
    for file in "$out"/consent_*.png; do
        name=$(basename "$file" .png)
        echo "<a href=\"${name}.png\"><img src=\"${name}.png\" title=\"${name#consent_}\"></a>"
    done
    echo '</p></body></html>'
} >"$out/index.html"
echo "$(ls "$out"/*.png | wc -l) screenshots and $out/index.html"
