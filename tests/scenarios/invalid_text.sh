#!/usr/bin/env bash
# Text that is not valid UTF-8 (a stored string, a shared static, a store an older build wrote)
# never stops a dump, in this run or any later one.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/lib/common.sh"

printf 'set pref Name string bad\xff\xfe end\nset var Variables.BackScreenName Start\xc3\ndump\n' \
    >"$tmp/script"
"$bin" --headless --data-dir "$tmp/data" --script "$tmp/script" >"$tmp/out" 2>"$tmp/err" ||
    fail "the dump failed: $(cat "$tmp/err")"
state=$(grep '^{' "$tmp/out")
expect_json "$state" 'd["prefs"]["Name"] == "bad\ufffd\ufffd end" and d["vars"]["Variables.BackScreenName"] == "Start\ufffd"' \
    "invalid bytes become U+FFFD"

# A store written by a build that kept the bytes as they came.
python3 - "$tmp/data/prefs.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs VALUES (?, CAST(? AS TEXT))", ("Old", b"x\x80\nline"))
db.commit()
PY
state=$(echo dump | "$bin" --headless --data-dir "$tmp/data" --script - 2>"$tmp/err") ||
    fail "a later run cannot dump: $(cat "$tmp/err")"
expect_json "$state" 'd["prefs"]["Old"] == "x\ufffd\nline"' "stored invalid text is repaired"
echo "invalid_text: ok"
