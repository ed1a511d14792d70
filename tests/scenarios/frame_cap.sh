#!/usr/bin/env bash
# The window's own loop, offscreen (whose renderer claims a vsync it does not do): it holds
# its frame cap, paints nothing while the paused play screen stands still, and paints the
# countdown's numbers as they change.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"

cat >"$tmp/script" <<'EOF_SCRIPT'
set pref TutorialIsDone_SaveKey0 int 1
load Game
play 2
wait 2.5
press Pause
frames 60
play 2
EOF_SCRIPT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/data" --seed 3 \
    --set network=off --set window.maxFps=30 --screen Game --script "$tmp/script" \
    >"$tmp/out" 2>"$tmp/err" || fail "the script failed: $(cat "$tmp/err")"
# A loop that ignored the cap would run hundreds of frames a second.
expect_json "$(reply_to 'play 2')" 'd["frames"] <= 62 and 2 <= d["painted"] < d["frames"]' \
    "the countdown paints its numbers as they change, at no more than 30 frames a second"
expect_json "$(reply_to 'play 2' 2)" 'd["frames"] <= 62 and d["frames"] > 0 and d["painted"] == 0' \
    "the paused screen runs its frames but paints none"

printf 'play\n' | SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/data" \
    --set network=off --script - >"$tmp/out" 2>"$tmp/err" && fail "play without seconds ran"
grep -q 'usage: play SECONDS' "$tmp/err" || fail "play without seconds: $(cat "$tmp/err")"
echo "frame_cap: ok"
