#!/usr/bin/env bash
# Level content on the play screen: level 0 teaches once (the stop, the hidden pass, the flag and
# its analytics), a replay goes straight to the schedule, and on level 1 one enemy runs at a time.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
# The reply to the Nth run of a command, checked with a Python expression over d.
expect() {  # command, N, expression, what it means
    expect_json "$(reply_to "$1" "$2")" "$3" "$4"
}

cat >"$tmp/script" <<'EOF_SCRIPT'
load Game
wait 7
dump
inspect TextLine
inspect EnemiesPack0_EnemyCtrl1
drag GradientScrollbar 0.2
frames 2
dump
wait 12
dump
load Game
wait 7
dump
inspect EnemiesPack0_EnemyCtrl1
EOF_SCRIPT
"$bin" --headless --data-dir "$tmp/data" --seed 7 --screen StartScreen --script "$tmp/script" \
    >"$tmp/out" 2>"$tmp/err" || { cat "$tmp/err" >&2; fail "first run did not finish"; }

# The first dump: the countdown (4 s) and 2 s of the run are over; the lesson stops the game.
expect dump 1 'd["timeScale"] == 0.0 and d["analytics"] == [] and d["prefs"] == {}' \
    "the tutorial stop froze the game"
expect 'inspect TextLine' 1 'd["activeSelf"]' "the hint line shows during the stop"
expect 'inspect EnemiesPack0_EnemyCtrl1' 1 '-8.9 < d["position"][0] < 11.0' "the tutorial enemy stands on the field"
# The second: matching its grey hides it and the game goes on.
expect dump 2 'd["timeScale"] == 1.0 and abs(d["vars"]["GameController.gradientValue"] - 0.2) < 1e-6' \
    "hiding the enemy resumed the game"
# The third: it passed, the message came and went, the lesson is remembered.
expect dump 3 'd["analytics"][:2] == ["Тутор завершен 0", "TUTOR_COMPLETE_0"]' "tutorial analytics"
expect dump 3 'd["prefs"].get("TutorialIsDone_SaveKey0") == 1' "tutorial flag stored"
# The fourth dump and the last inspect: a replay of level 0 does not stop.
expect dump 4 'd["timeScale"] == 1.0 and d["analytics"].count("TUTOR_COMPLETE_0") == 1' \
    "the replay runs without the lesson"
expect 'inspect EnemiesPack0_EnemyCtrl1' 2 'd["position"][0] == 11.0' "the replay's first choice, number 1, is not started"

# Level 1: exactly one enemy out on the field at a time, walking left.
{
    echo "set var Variables.CurrentLevel 1"
    echo "set pref TutorialIsDone_SaveKey0 int 1"
    echo "load Game"
    echo "wait 6"
    for p in 0 1; do for i in 0 1 2; do echo "inspect EnemiesPack${p}_EnemyCtrl$i"; done; done
    echo "wait 0.5"
    for p in 0 1; do for i in 0 1 2; do echo "inspect EnemiesPack${p}_EnemyCtrl$i"; done; done
} | "$bin" --headless --data-dir "$tmp/data2" --seed 3 --screen StartScreen --script - \
    >"$tmp/out2" 2>"$tmp/err2" || { cat "$tmp/err2" >&2; fail "second run did not finish"; }
grep '^{' "$tmp/out2" >"$tmp/json2"
python3 - "$tmp/json2" <<'PY' || fail "one enemy runs at a time, leftward"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]).read().splitlines()]
before, after = rows[:6], rows[6:]
moving = [(b["name"], b["position"][0], a["position"][0]) for b, a in zip(before, after)
          if b["position"] != a["position"]]
if len(moving) != 1 or not moving[0][2] < moving[0][1]:
    sys.exit(f"moving enemies: {moving}")
PY
echo PASS
