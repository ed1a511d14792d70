#!/usr/bin/env bash
# Rewarded videos: the house video's countdown and skip button, the outcomes automation sets,
# the five-video cap and the notice when no video can be shown.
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
wait 1
call ADS.ShowVideoAds
inspect AdCountdown
wait 2.2
inspect AdCountdown
wait 1
press AdSkip
inspect AdVideo
ads rewarded finished
wait 1
call ADS.ShowVideoAds
inspect AdVideo
frames 1
dump
SCRIPT
)
[ "${#replies[@]}" -eq 5 ] || fail "expected five replies, got ${#replies[@]}"
expect_json "$(reply_to 'inspect AdCountdown')" 'd["text"] == "5" and d["activeInHierarchy"]' "the house video counts down from five"
expect_json "$(reply_to 'inspect AdCountdown' 2)" 'd["text"] == "3"' "on the real clock"
expect_json "$(reply_to 'inspect AdVideo')" 'not d["activeInHierarchy"]' "the skip button ends the video"
expect_json "$(reply_to 'inspect AdVideo' 2)" 'not d["activeInHierarchy"]' "a forced outcome plays no video"
expect_json "$(reply_to dump)" 'd["vars"]["ADS.Only5Video"] == 2 and d["toasts"] == []' \
    "both videos count towards the cap"

mapfile -t replies < <(run <<'SCRIPT'
wait 1
set var ADS.Only5Video 5
call ADS.ShowVideoAds
dump
set var ADS.Only5Video 0
ads rewarded unavailable
call ADS.ShowVideoAds
dump
SCRIPT
)
expect_json "$(reply_to dump)" 'd["toasts"] == ["No uploaded ads"] and "5 video showed" in d["log"]' \
    "the sixth video of a run is refused with the notice"
expect_json "$(reply_to dump)" 'd["vars"]["ADS.Only5Video"] == 5' "the cap stays"
expect_json "$(reply_to dump 2)" 'd["toasts"] == ["No uploaded ads"] * 2 and d["log"].count("5 video showed") == 1' \
    "no ready video shows the notice without the cap's log line"
expect_json "$(reply_to dump 2)" 'd["vars"]["ADS.Only5Video"] == 0' "and starts nothing"

for line in "ads rewarded maybe" "ads interstitial" "ads banner loaded"; do
    if echo "$line" | "$bin" --headless --data-dir "$tmp/data" --script - >/dev/null 2>"$tmp/err"; then
        fail "'$line' was accepted"
    fi
    grep -q "usage: ads" "$tmp/err" || fail "'$line' did not name the usage: $(cat "$tmp/err")"
done
echo "ads_rewarded: ok"
