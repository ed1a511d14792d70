#!/usr/bin/env bash
# A command that cannot be carried out stops the run with its line number and exit code 2.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
expect_failure() {  # script text, failing line, part of the reason
    local status=0
    printf '%s' "$1" >"$tmp/script.txt"
    "$bin" --headless --data-dir "$tmp/data" --script "$tmp/script.txt" >"$tmp/out" \
        2>"$tmp/err" || status=$?
    [ "$status" -eq 2 ] || fail "line $2 ($3): exits $status"
    grep -qF "script line $2: " "$tmp/err" || fail "line $2 not named: $(cat "$tmp/err")"
    grep -qF "$3" "$tmp/err" || fail "line $2: the reason is not '$3': $(cat "$tmp/err")"
}

header=$'# replies so far are printed\nframes 1\n\n   # indented comment\nset pref A int 1\ndump\n'
after=$'\nframes 1\ndump\n'
expect_failure "${header}bounce 3${after}" 7 "unknown command 'bounce'"
[ "$(reply_to 'frames 1' 1 "$tmp/script.txt")" = ok ] &&
    [ "$(reply_to 'set pref A int 1' 1 "$tmp/script.txt")" = ok ] ||
    fail "replies before the failure are missing"
[ "$(wc -l <"$tmp/out")" -eq 3 ] || fail "the run went on after the failure: $(cat "$tmp/out")"
expect_failure "${header}call Ghost.OnClick_Play${after}" 7 "no component Ghost"
expect_failure "${header}set var Variables.LevelsMax 3${after}" 7 "read-only"
expect_failure "${header}inspect NoSuchObject${after}" 7 "no object named NoSuchObject"
expect_failure "${header}load Nowhere${after}" 7 "no screen named Nowhere"
expect_failure "${header}press Nowhere${after}" 7 "press: "
expect_failure $'frames 1\nwait later\n' 2 "usage: wait S"
# Unbounded input is refused rather than run: waits beyond a day, and lines beyond 64 KiB.
expect_failure $'frames 1\nwait 86401\n' 2 "more than a day"
expect_failure $'frames 5184001\n' 1 "more than a day"
expect_failure $'frames 2147483647\n' 1 "more than a day"
expect_failure "frames 1"$'\n'"dump $(head -c 70000 /dev/zero | tr '\0' x)"$'\n' 2 "longer than 65536 bytes"
status=0
timeout 20 "$bin" --headless --data-dir "$tmp/data" --script /dev/zero >"$tmp/out" 2>"$tmp/err" ||
    status=$?
[ "$status" -eq 2 ] || fail "--script /dev/zero exits $status"
grep -qF "script line 1: longer than 65536 bytes" "$tmp/err" || fail "/dev/zero: $(cat "$tmp/err")"
echo "script_errors: ok"
