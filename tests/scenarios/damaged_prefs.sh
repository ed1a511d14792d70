#!/usr/bin/env bash
# A damaged settings file is moved aside with one log line and the game starts from defaults.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"

mkdir "$tmp/data"
head -c 4096 /dev/urandom >"$tmp/garbage"
printf 'this is not a settings store' | cat - "$tmp/garbage" >"$tmp/data/prefs.sqlite3"
cp "$tmp/data/prefs.sqlite3" "$tmp/damaged"

printf 'set pref RuneCount_SaveKey int 5\ndump\n' | run_script
state=$(reply_to dump)
expect_json "$state" 'd["prefs"] == {"RuneCount_SaveKey": 5}' "the run goes on from defaults"
expect_json "$state" 'len([l for l in d["log"] if "prefs.sqlite3" in l]) == 1' \
    "one log line tells of the damaged file"

kept=0
for file in "$tmp/data"/prefs.sqlite3?*; do
    if [ -f "$file" ] && cmp -s "$file" "$tmp/damaged"; then
        kept=1
    fi
done
[ "$kept" -eq 1 ] || fail "the damaged file was not kept beside the new one: $(ls "$tmp/data")"

state=$(echo dump | "$bin" --headless --data-dir "$tmp/data" --script - 2>/dev/null)
expect_json "$state" 'd["prefs"] == {"RuneCount_SaveKey": 5}' "the new store keeps its writes"
expect_json "$state" 'not any("prefs.sqlite3" in l for l in d["log"])' \
    "the new store is not reported as damaged"
echo "damaged_prefs: ok"
