#!/usr/bin/env bash
# The terminal hears only what a user must act on: the game's log goes to log.txt, and to
# stderr too only with --verbose; a start without any display says so in one line (exit 3).
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/lib/common.sh"

# The consent window's preparation logs a line on every first start.
printf 'frames 3\n' | "$bin" --headless --data-dir "$tmp/quiet" --script - >"$tmp/out" \
    2>"$tmp/err" || fail "the quiet run failed: $(cat "$tmp/err")"
[ ! -s "$tmp/err" ] || fail "a plain run wrote to stderr: $(cat "$tmp/err")"
grep -qx 'Called' "$tmp/quiet/log.txt" || fail "log.txt lacks the run's log line"

printf 'frames 3\n' | "$bin" --headless --verbose --data-dir "$tmp/loud" --script - \
    >"$tmp/out" 2>"$tmp/err" || fail "the verbose run failed: $(cat "$tmp/err")"
grep -qx 'Called' "$tmp/err" || fail "--verbose kept the log off stderr: $(cat "$tmp/err")"
grep -qx 'Called' "$tmp/loud/log.txt" || fail "--verbose kept the log out of log.txt"

# The help names the switch and the exit code.
help=$("$bin" --help)
for word in --verbose log.txt prefs.sqlite3 "3 no display" "Escape or pad B"; do
    [[ $help == *"$word"* ]] || fail "--help does not mention $word"
done

# No display at all: no window, no headless run in its place, one line, exit 3.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$tmp/none" \
    >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
[ "$status" -eq 3 ] || fail "a start without a display exits $status: $(cat "$tmp/err")"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "a start without a display says: $(cat "$tmp/err")"
grep -q 'no display' "$tmp/err" || fail "the no-display line reads: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "a start without a display ran headless: $(cat "$tmp/out")"

# A display named but unreachable is the same to the player.
status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9173 "$bin" --data-dir "$tmp/none" \
    >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
[ "$status" -eq 3 ] || fail "an unreachable display exits $status: $(cat "$tmp/err")"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "an unreachable display says: $(cat "$tmp/err")"
# A character no font draws is named once in the log, however often it is drawn.
printf 'frames 2\nlabel PolicyEnterText a\xee\x80\x80b\xee\x80\x80\nframes 2\n' |
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/boxes" \
        --set network=off --script - >"$tmp/out" 2>"$tmp/err" ||
    fail "the label run failed: $(cat "$tmp/err")"
[ ! -s "$tmp/err" ] || fail "the window run wrote to stderr: $(cat "$tmp/err")"
[ "$(grep -c '^Fonts: no font draws U+E000' "$tmp/boxes/log.txt")" -eq 1 ] ||
    fail "the missing character was not logged once: $(cat "$tmp/boxes/log.txt")"
echo "quiet_terminal: ok"
