#!/usr/bin/env bash
# The start screen through the real game: a first start, the sound switch and slider kept in
# the settings, the way to the level map and the hero selection with their counts, the offer
# window's ladder, and the back key that quits from here alone.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
run() {  # script on stdin; prints the JSON replies, one a line
    rm -rf "$tmp/data"
    consent_given
    json_replies --fps 30 --seed 3 --set pomvex.baseUrl=http://127.0.0.1:9 --set ads.loadSeconds=0 \
        --set ads.interstitialFill=false
}

mapfile -t replies < <(run <<'SCRIPT'
wait 0.5
inspect StartScreenManager
inspect SoundImg
press SwitchSound
inspect SoundImg
dump
press SwitchSound
dump
drag SoundSlider 0
inspect SoundImg
drag SoundSlider 0.4
dump
SCRIPT
)
[ "${#replies[@]}" -eq 7 ] || fail "expected seven replies, got ${#replies[@]}"
expect_json "${replies[0]}" 'd["soulCount"] == 10 and d["ADS_AddSoulStep"] == 0 and d["stepMax"] == 5' \
    "a first start offers the base ten runes"
expect_json "${replies[1]}" 'd["picture"] == "start/sound_on.svg"' "a first start shows the sound on"
expect_json "${replies[2]}" 'd["picture"] == "start/sound_off.svg"' "the switch turns it off"
expect_json "${replies[3]}" 'd["prefs"]["SoundSettings_SaveKey"] == 0 and d["vars"]["ADS.countADS"] == 0' \
    "and stores it without counting a click"
expect_json "${replies[4]}" 'd["prefs"]["SoundSettings_SaveKey"] == 1' "a second press turns it back on"
expect_json "${replies[5]}" 'd["picture"] == "start/sound_off.svg"' "the slider at 0 turns it off"
expect_json "${replies[6]}" 'd["prefs"]["SoundSettings_SaveKey"] == 1' "any other value turns it on"

mapfile -t replies < <(run <<'SCRIPT'
set pref CurrentCharacter_SaveKey int 4
load StartScreen
wait 0.3
inspect vellor_4
press Play
inspect LoadingWindow
wait 0.3
key back
dump
load StartScreen
wait 0.3
press ChooseCharacters
wait 0.3
dump
SCRIPT
)
[ "${#replies[@]}" -eq 4 ] || fail "expected four replies, got ${#replies[@]}"
expect_json "${replies[0]}" 'd["activeInHierarchy"]' "the stored hero stands on the start screen"
expect_json "${replies[1]}" 'd["activeSelf"]' "play shows the loading cover"
expect_json "${replies[2]}" 'd["screen"] == "Levels" and d["vars"]["ADS.countADS"] == 2' \
    "and leads to the level map, counted by the button and the ad manager"
expect_json "${replies[2]}" '"BUTTON_START_START" in d["analytics"] and d["vars"]["Variables.CurrentCharacter"] == 4' \
    "reporting the button, with the stored hero restored; the back key there does nothing"
expect_json "${replies[3]}" 'd["screen"] == "Choose" and d["vars"]["Variables.BackScreenName"] == "StartScreen"' \
    "the heroes button leads to the selection with the way back to the start screen"

mapfile -t replies < <(run <<'SCRIPT'
wait 0.3
press OpenADSWindow
call StartScreenManager.OnClick_NoShowADS
inspect StartScreenManager
inspect ADSText
inspect SoulCount
dump
SCRIPT
)
[ "${#replies[@]}" -eq 4 ] || fail "expected four replies, got ${#replies[@]}"
python3 - "${replies[@]}" <<'PY' || fail "the refusal does not follow the drawn limit"
import json, sys
manager, text, count, state = (json.loads(r) for r in sys.argv[1:])
if manager["stepMax"] == 0:  # the first refusal closes and resets
    ok = manager["soulCount"] == 10 and text["text"] == "Get" and state["vars"]["ADS.countADS"] == 3
else:                        # the first refusal raises the offer and keeps the window open
    ok = manager["soulCount"] == 20 and text["text"] == "Maybe" and state["vars"]["ADS.countADS"] == 1
ok = ok and count["text"] == str(manager["soulCount"]) and 0 <= manager["stepMax"] <= 4
sys.exit(0 if ok else f"{manager} {text['text']} {count['text']} {state['vars']['ADS.countADS']}")
PY

"$bin" --headless --data-dir "$tmp/quit" --set pomvex.baseUrl=http://127.0.0.1:9 --script - \
    >"$tmp/out" 2>"$tmp/err" <<'SCRIPT' || fail "quitting is not a clean exit: $(cat "$tmp/err")"
frames 5
key back
dump
SCRIPT
! grep -q '^{' "$tmp/out" || fail "the back key on the start screen does not quit at once"
echo "start_screen_flows: ok"
