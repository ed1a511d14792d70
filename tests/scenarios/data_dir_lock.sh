#!/usr/bin/env bash
# A second copy of the game on the same data dir is refused at start, naming the folder; the
# first keeps saving, and once it has ended (even killed) the data dir is free again.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/lib/common.sh"

start_piped_game "$tmp/data"
send_ok "set pref RuneCount_SaveKey int 7"

status=0
echo "set pref RuneCount_SaveKey int 1" |
    "$bin" --headless --data-dir "$tmp/data" --script - >"$tmp/out2" 2>"$tmp/err2" || status=$?
[ "$status" -eq 1 ] || fail "the second copy: exit $status, not 1"
grep -qF "another copy of the game is using the data dir $tmp/data" "$tmp/err2" ||
    fail "the refusal does not name the folder: $(cat "$tmp/err2")"
[ ! -s "$tmp/out2" ] || fail "the second copy ran: $(cat "$tmp/out2")"

send_ok "set pref RuneCount_SaveKey int 8"
{
    kill -9 "$pid"
    wait "$pid"
} 2>/dev/null || true
state=$(echo dump | "$bin" --headless --data-dir "$tmp/data" --script - 2>"$tmp/err3") ||
    fail "the data dir stays locked after a kill: $(cat "$tmp/err3")"
expect_json "$state" 'd["prefs"]["RuneCount_SaveKey"] == 8' "the first copy's writes are kept"
echo "data_dir_lock: ok"
