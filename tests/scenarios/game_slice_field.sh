#!/usr/bin/env bash
# The play screen's field: the hero at the left smiles and blinks, the backdrop layers widen
# at the global speed factor, and the screen's sound players play the music and the effects.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
close() { echo "abs($1 - $2) < 1e-3"; }

cat >"$tmp/script" <<'EOF_SCRIPT'
# Past the first level's lesson and the start countdown, which hold the field still.
set pref TutorialIsDone_SaveKey0 int 1
load Game
wait 4.1
frames 1
inspect vellor_0
inspect MusicAudio
call CharacterCtrl.Smile
frames 1
inspect Face
wait 2
inspect Face
call CharacterCtrl.GetDamage
frames 10
inspect Body
frames 40
inspect Body
set var SpriteTilingHelper.TilingSpeedCoefficient 2
inspect Hills
inspect Clouds
frames 60
inspect Hills
inspect Clouds
call SoundManager.PlaySound 3
inspect Audio
EOF_SCRIPT
"$bin" --headless --data-dir "$tmp/data" --fps 60 --screen Game --script "$tmp/script" >"$tmp/out" 2>"$tmp/err" ||
    fail "the script failed: $(cat "$tmp/err")"
mapfile -t lines < <(grep '^{' "$tmp/out")
[ "${#lines[@]}" -eq 11 ] || fail "expected eleven JSON replies, got ${#lines[@]}"

expect_json "$(reply_to 'inspect vellor_0')" "d['tag'] == 'Character' and 'CharacterCtrl' in d['components'] and $(close 'd["position"][0]' -6)" \
    "the hero stands at the left, tagged for the enemies' contacts"
expect_json "$(reply_to 'inspect MusicAudio')" 'd["clip"] == "main_music" and d["playing"]' "the main theme plays from the start"
expect_json "$(reply_to 'inspect Face')" 'd["state"] == "Smile" and d["picture"].endswith("face_smile.svg")' \
    "a smile shows the smiling face"
expect_json "$(reply_to 'inspect Face' 2)" 'd["state"] == "Idle"' "and goes back to idle by itself"
expect_json "$(reply_to 'inspect Body')" "$(close 'd["colour"][3]' 0.67)" "ten frames into a blink the hero is at its faintest"
expect_json "$(reply_to 'inspect Body' 2)" 'd["colour"] == [1.0, 1.0, 1.0, 1.0]' "a blink ends fully opaque"

python3 - "$(reply_to 'inspect Hills')" "$(reply_to 'inspect Hills' 2)" "$(reply_to 'inspect Clouds')" "$(reply_to 'inspect Clouds' 2)" <<'PY' || fail "the layers widen by speed times factor"
import json, sys
hills0, hills1, clouds0, clouds1 = (json.loads(a) for a in sys.argv[1:])
grown = hills1["size"][0] - hills0["size"][0]
# The level's speed-up raises the factor from 2 by about 0.1 a second meanwhile.
assert 2.0 - 1e-2 < grown < 2.4, f"hills grew {grown} in a second at factor 2 and rising"
assert hills1["size"][1] == hills0["size"][1], "the height stays"
slower = clouds1["size"][0] - clouds0["size"][0]
assert 0 < slower < grown, f"the clouds ({slower}) move slower than the hills ({grown})"
PY
expect_json "$(reply_to 'inspect Audio')" "d['clip'] == 'lose' and $(close 'd["volume"]' 0.3)" \
    "an authored control's plain number 3 plays the lose jingle"

echo "game_slice_field: ok"
