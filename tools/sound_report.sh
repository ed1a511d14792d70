#!/usr/bin/env bash
# The sound report (make sounds): every clip as a WAV, the first minute of level 0 and of the
# boss level 3 as the built-in player plays them (the game's own starts and stops, rendered by
# the backend's rules), a minute of the play screen as the game itself plays it through SDL's
# disk audio driver (nobody at the controls), a spectrogram of each, and their loudness, true
# peak, DC and length in one table.
#   tools/sound_report.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install_packages.sh" sox

rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "Recording a minute of the play screen through the disk audio driver"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/play.raw" \
    timeout -s INT 60 "$build/greyhide" --data-dir "$tmp/data" --screen Game \
    >"$tmp/play.log" 2>&1 || [ $? -eq 124 ]
# Both channels carry the same mono mix; the table reads it as the stereo it was.
sox -t raw -r 44100 -e signed -b 16 -c 2 "$tmp/play.raw" -c 1 "$out/recorded_play_screen.wav" \
    remix 1

"$build/greyhide_sound_levels" "$out" >"$out/levels.txt"
cat "$out/levels.txt"
"$build/greyhide_sound_report" report "$root/content/audio" "$out" "$out/level0.wav" \
    "$out/boss_level.wav" "$out/recorded_play_screen.wav" >"$out/table.txt"

find "$out" -name '*.wav' -print0 | while IFS= read -r -d '' wav; do
    sox "$wav" -n spectrogram -x 1200 -y 400 -z 100 -t "$(basename "$wav")" -o "${wav%.wav}.png"
done
column -t -s $'\t' "$out/loudness.tsv"
echo "Report: $out/index.html"
