#!/usr/bin/env bash
# The command line: help, version, refused flags, data-dir choice, first screen, plain run.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
# Runs the binary with a fresh environment; sets $status, $out and $err.
run() {
    status=0
    env -u GREYHIDE_DATA_DIR -u XDG_DATA_HOME HOME="$tmp/home" "$bin" "$@" \
        >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
    out=$(cat "$tmp/out")
    err=$(cat "$tmp/err")
}

run --help
[ "$status" -eq 0 ] || fail "--help exits $status"
[[ $out == "Usage: greyhide"* ]] || fail "--help prints no usage: $out"
[ -z "$err" ] || fail "--help writes to stderr: $err"

run --version
[ "$status" -eq 0 ] || fail "--version exits $status"
[[ $out =~ ^greyhide\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version prints '$out'"

for bad in "--bogus" "stray" "--fps 0" "--seed -1" "--lang english" "--set network=maybe" \
    "--levels 5-2" "--fps"; do
    # shellcheck disable=SC2086  # the words of $bad are separate arguments
    run --headless --data-dir "$tmp/never" $bad
    [ "$status" -eq 2 ] || fail "'$bad' exits $status"
    [ -z "$out" ] || fail "'$bad' writes to stdout: $out"
    [[ $err == *"Usage: greyhide"* ]] || fail "'$bad' prints no usage on stderr"
done
[ ! -e "$tmp/never" ] || fail "a refused command line created the data dir"

run --headless --data-dir "$tmp/d" --levels 0-2
[ "$status" -eq 2 ] || fail "--levels without --autoplay exits $status"
[[ $err == *"goes with --autoplay"* ]] || fail "--levels without --autoplay says: $err"

# The built-in player plays only levels that exist; a number too big for a counter is refused too.
for levels in 12-12 0-2147483647 11-12 0-99999999999; do
    run --headless --data-dir "$tmp/d" --autoplay --levels "$levels"
    [ "$status" -eq 2 ] || fail "--levels $levels exits $status"
    [[ $err == *"--levels"* ]] || fail "--levels $levels says: $err"
    [ -z "$out" ] || fail "--levels $levels played: $out"
done

run --headless --data-dir "$tmp/d" --script "$tmp/missing.txt"
[ "$status" -eq 2 ] || fail "a missing script exits $status"
[[ $err == *"$tmp/missing.txt"* ]] || fail "a missing script is not named: $err"

run --headless --data-dir "$tmp/d" --screen Nowhere
[ "$status" -eq 2 ] || fail "an unknown screen exits $status"
[[ $err == *"Nowhere"* ]] || fail "an unknown screen is not named: $err"

# Without a script the headless host runs the first screen for a while and prints its state.
run --headless
[ "$status" -eq 0 ] || fail "a plain headless run exits $status: $err"
expect_json "$(grep '^{' <<<"$out")" 'd["screen"] == "StartScreen" and d["frame"] == 180' \
    "a plain run runs screen 0 for 3 s at 60 fps"
[ -f "$tmp/home/.local/share/greyhide/prefs.sqlite3" ] || fail "no data dir under HOME"

# The data dir: --data-dir, else GREYHIDE_DATA_DIR, else XDG_DATA_HOME, else HOME.
echo dump >"$tmp/dump.txt"
env GREYHIDE_DATA_DIR="$tmp/fromenv" XDG_DATA_HOME="$tmp/xdg" "$bin" --headless \
    --script "$tmp/dump.txt" >/dev/null 2>&1
[ -f "$tmp/fromenv/prefs.sqlite3" ] || fail "GREYHIDE_DATA_DIR is not used"
env GREYHIDE_DATA_DIR="$tmp/fromenv" "$bin" --headless --data-dir "$tmp/fromflag" \
    --script "$tmp/dump.txt" >/dev/null 2>&1
[ -f "$tmp/fromflag/log.txt" ] || fail "--data-dir does not win over GREYHIDE_DATA_DIR"
env -u GREYHIDE_DATA_DIR XDG_DATA_HOME="$tmp/xdg" "$bin" --headless \
    --script "$tmp/dump.txt" >/dev/null 2>&1
[ -f "$tmp/xdg/greyhide/prefs.sqlite3" ] || fail "XDG_DATA_HOME is not used"

# Flags reach the engine: first screen, language, network, frame rate.
run --headless --data-dir "$tmp/d" --screen Game --lang RU --set network=off --fps 30 \
    --seed 7 --script "$tmp/dump.txt"
[ "$status" -eq 0 ] || fail "a full command line exits $status: $err"
expect_json "$out" 'd["screen"] == "Game" and d["lang"] == "ru" and d["network"] is False' \
    "--screen, --lang and --set network reach the game"
printf 'wait 1\ndump\n' >"$tmp/wait.txt"
run --headless --data-dir "$tmp/d" --fps 30 --script "$tmp/wait.txt"
expect_json "$(reply_to dump 1 "$tmp/wait.txt")" 'd["frame"] == 30' "--fps 30 runs 30 frames a second"
echo "command_line: ok"
