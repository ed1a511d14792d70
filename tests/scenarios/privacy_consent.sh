#!/usr/bin/env bash
# The consent window through the real game: a first start asks and lets nothing under it be
# pressed; "Accept" waits for the tick; the decision is kept across starts; declining goes
# through the warning; withdrawing from the policy view brings the window back.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
flags=(--fps 30 --seed 5 --lang en --set network=off --set pomvex.baseUrl=http://127.0.0.1:9
    --set ads.loadSeconds=0 --set ads.interstitialFill=false)
run() {  # script on stdin; prints the JSON replies, one a line
    json_replies "${flags[@]}"
}

# A first start: the window is over everything, and the start screen cannot be reached.
rm -rf "$tmp/data"
printf 'frames 1\npress Play\n' >"$tmp/covered"
if "$bin" --headless --data-dir "$tmp/data" "${flags[@]}" --script "$tmp/covered" \
    >"$tmp/out" 2>"$tmp/err"; then
    fail "a first start let the start screen's Play be pressed"
fi
grep -q "press: 'Play' at .* is covered by" "$tmp/err" ||
    fail "the press was refused for another reason: $(cat "$tmp/err")"

rm -rf "$tmp/data"
mapfile -t replies < <(run <<'SCRIPT'
inspect PrivacyWindow
inspect PolicyEnterText
frames 1
inspect PolicyEnterText
inspect ApplyButton
press PolicyToggle
inspect ApplyButton
press PolicyToggle
inspect ApplyButton
press PolicyToggle
press ApplyButton
inspect PrivacyWindow
press Play
wait 0.5
dump
SCRIPT
)
[ "${#replies[@]}" -eq 8 ] || fail "expected eight replies, got ${#replies[@]}"
expect_json "${replies[0]}" 'd["activeInHierarchy"] and d["isPoliticsLoading"]' \
    "a first start shows the window, loading"
expect_json "${replies[1]}" 'd["text"] == "Loading..."' "the policy line says it is loading"
expect_json "${replies[2]}" 'd["text"] == "I have read and accept the <i><b>privacy policy</b></i>"' \
    "one frame later the policy line"
expect_json "${replies[3]}" 'not d["interactable"]' "Accept waits for the tick"
expect_json "${replies[4]}" 'd["interactable"]' "the tick unlocks Accept"
expect_json "${replies[5]}" 'not d["interactable"]' "a second tick locks it again"
expect_json "${replies[6]}" 'not d["activeSelf"]' "accepting hides the window"
expect_json "${replies[7]}" 'd["screen"] == "Levels"' "and the start screen is the player's"
expect_json "${replies[7]}" '(d["prefs"]["PrivacyPolicyApplyWindow.Appear"] == 1 and
    "PrivacyPolicyApplyWindow.Cancel" not in d["prefs"])' "the acceptance is stored"

# The next start asks nothing; withdrawing from the policy view asks again.
mapfile -t replies < <(run <<'SCRIPT'
frames 1
inspect PrivacyWindow
press PrivacyPolicyButton
frames 1
inspect PolicyContainer
press Withdraw
press WithdrawConfirm
frames 2
inspect PrivacyWindow
dump
SCRIPT
)
[ "${#replies[@]}" -eq 4 ] || fail "expected four replies, got ${#replies[@]}"
expect_json "${replies[0]}" 'not d["activeInHierarchy"]' "the next start shows no window"
expect_json "${replies[1]}" 'd["activeInHierarchy"]' "the policy view shows the policy"
expect_json "${replies[2]}" 'd["activeInHierarchy"]' "the withdrawal brings the window back"
expect_json "${replies[3]}" '(d["screen"] == "StartScreen" and
    "PrivacyPolicyApplyWindow.Appear" not in d["prefs"])' "on the first screen, the acceptance gone"

# Declining, through its warning and back.
rm -rf "$tmp/data"
mapfile -t replies < <(run <<'SCRIPT'
frames 1
press Decline
inspect DeclineText
press DeclineBack
inspect PrivacyWindow
press Decline
press DeclineConfirm
inspect PrivacyWindow
dump
SCRIPT
)
[ "${#replies[@]}" -eq 4 ] || fail "expected four replies, got ${#replies[@]}"
expect_json "${replies[0]}" 'd["text"].startswith("Warning: you will not be able")' \
    "declining warns first"
expect_json "${replies[1]}" 'd["activeInHierarchy"]' "going back leaves the window up"
expect_json "${replies[2]}" 'not d["activeSelf"]' "confirming hides it"
expect_json "${replies[3]}" 'd["prefs"]["PrivacyPolicyApplyWindow.Cancel"] == 1' \
    "and the decline is stored"
echo "privacy_consent: ok"
