#!/usr/bin/env bash
# Another program drives the game through a pipe, waiting for each reply before the next line.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"

coproc GAME { exec "$bin" --headless --data-dir "$tmp/data" --script - 2>"$tmp/err"; }
pid=$GAME_PID
ask() {  # a command; sets $reply
    echo "$1" >&"${GAME[1]}"
    read -r -t 20 reply <&"${GAME[0]}" || fail "no reply to '$1': $(cat "$tmp/err")"
}
ask "frames 3"
[ "$reply" = ok ] || fail "frames replied '$reply'"
ask "dump"
expect_json "$reply" 'd["frame"] == 3' "the dump comes after the frames"
ask "# a comment gets no reply"$'\n'"inspect Canvas"
expect_json "$reply" 'd["name"] == "Canvas" and d["activeInHierarchy"] is True' \
    "inspect describes the canvas"
eval "exec ${GAME[1]}>&-"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the end of the input ends the run with $status"
echo "pipe_driving: ok"
