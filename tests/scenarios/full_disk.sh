#!/usr/bin/env bash
# A disk that fills up mid-run: a write the store cannot save is refused, never acknowledged, and
# every acknowledged one is there in the next run; a start on the full disk shows the progress,
# warns once and saves once there is room; a screenshot that cannot be written fails and leaves
# no file behind. Needs root, for a small disk of its own.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
source "$(dirname "$0")/lib/common.sh"
mkdir "$tmp/disk"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=1m tmpfs "$tmp/disk" 2>/dev/null; then
    rm -rf "$tmp"
    echo "full_disk: skipped (mounting a small disk needs root)"
    exit 0
fi
trap 'umount "$tmp/disk"; rm -rf "$tmp"' EXIT
data=$tmp/disk/data

fill_disk() {
    dd if=/dev/zero of="$tmp/disk/filler" bs=4k 2>/dev/null || true
}

# Writes until one is refused: the game then stops with exit 2 and the reason.
start_piped_game "$data"
acknowledged=0
send_ok "set pref Before int 1"
for n in $(seq 1 2000); do
    [ "$n" -ne 50 ] || fill_disk
    ask_game "set pref Key$n string $(printf 'v%.0s' $(seq 1 200))" || break
    [ "$reply" = ok ] || fail "write $n replied '$reply'"
    acknowledged=$n
done
eval "exec $to_game>&-"  # a game that saved everything would wait for more
status=0
wait "$pid" || status=$?
[ "$status" -eq 2 ] || fail "a write the full disk refused: exit $status, not 2"
[ "$acknowledged" -ge 49 ] || fail "only $acknowledged writes before the disk was full"
grep -q "set pref: Key$((acknowledged + 1)) is not saved: " "$tmp/err" ||
    fail "the refusal does not say why: $(cat "$tmp/err")"

rm "$tmp/disk/filler"
state=$(echo dump | "$bin" --headless --data-dir "$data" --script - 2>"$tmp/err") ||
    fail "the next run fails: $(cat "$tmp/err")"
expect_json "$state" "d['prefs'].get('Before') == 1 and all('Key%d' % n in d['prefs'] for n in range(1, $acknowledged + 1))" \
    "all $acknowledged acknowledged writes are saved"

# A start on the disk while it is full: the progress shows, the player is told once, and the
# change made meanwhile is saved once there is room.
fill_disk
start_piped_game "$data"
ask_game dump || fail "no start on the full disk: $(cat "$tmp/err")"
expect_json "$reply" "d['prefs'].get('Before') == 1 and 'Key1' in d['prefs']" \
    "the progress shows on a full disk"
ask_game "wait 1" || fail "the game stopped: $(cat "$tmp/err")"
ask_game dump || fail "the game stopped: $(cat "$tmp/err")"
expect_json "$reply" "d['toasts'] == ['Progress cannot be saved']" "the player is told once"
expect_json "$reply" "sum('cannot save' in l for l in d['log']) == 1" "one log line says why"
ask_game "call StartScreenManager.OnClick_SwitchSound" || fail "no reply: $(cat "$tmp/err")"
rm "$tmp/disk/filler"
ask_game "wait 4" || fail "the game stopped: $(cat "$tmp/err")"
eval "exec $to_game>&-"
wait "$pid" || fail "the run on the full disk ended badly: $(cat "$tmp/err")"
state=$(echo dump | "$bin" --headless --data-dir "$data" --script - 2>"$tmp/err") ||
    fail "the run after it fails: $(cat "$tmp/err")"
expect_json "$state" "d['prefs'].get('SoundSettings_SaveKey') == 0" \
    "the change made on the full disk was saved once there was room"

# A screenshot onto the full disk.
fill_disk
status=0
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/data_window" \
    --script - >"$tmp/out" 2>"$tmp/err" <<EOF_SCRIPT || status=$?
frames 2
screenshot $tmp/disk/shot.png
EOF_SCRIPT
[ "$status" -eq 2 ] || fail "a screenshot onto a full disk: exit $status, not 2"
grep -q "screenshot: cannot save $tmp/disk/shot.png: " "$tmp/err" ||
    fail "the failed screenshot does not say why: $(cat "$tmp/err")"
leftovers=$(find "$tmp/disk" -name 'shot.png*')
[ -z "$leftovers" ] || fail "the failed screenshot left $leftovers"
echo "full_disk: ok ($acknowledged writes acknowledged before the disk was full, all saved)"
