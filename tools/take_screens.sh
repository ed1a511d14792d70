#!/usr/bin/env bash
# The screenshots the AppStream metadata names, drawn offscreen at 1280x720 by the real SDL
# host: the start screen (past the first start's consent), a level in play, the level map and
# the hero choice. BIN OUT_DIR; publish OUT_DIR's files at the addresses the metadata gives.
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/data" --lang en \
    --seed 3 --set network=off --set window.width=1280 --set window.height=720 --script - \
    >"$tmp/out" 2>"$tmp/err" <<SCRIPT || { cat "$tmp/err" >&2; exit 1; }
frames 2
press PolicyToggle
frames 1
press ApplyButton
wait 1
screenshot $out/start.png
set pref TutorialIsDone_SaveKey0 int 1
set pref RuneCount_SaveKey int 420
load Levels
wait 1
screenshot $out/levels.png
load Choose
wait 1
screenshot $out/heroes.png
load Game
wait 9
drag GradientScrollbar 0.3
wait 1
screenshot $out/level.png
SCRIPT
echo "$(ls "$out"/*.png | wc -l) screenshots in $out"
