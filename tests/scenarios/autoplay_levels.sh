#!/usr/bin/env bash
# The built-in player: with its default settings it wins every level; slowed down to a
# reaction of 1.5 s it loses some. One JSON line per level either way.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"

"$bin" --headless --data-dir "$tmp/quick" --seed 3 --autoplay --levels 0-11 >"$tmp/quick.jsonl" \
    2>"$tmp/err" || fail "the quick player failed: $(cat "$tmp/err")"
"$bin" --headless --data-dir "$tmp/slow" --seed 3 --autoplay --levels 0-11 \
    --set autoplay.reactionSeconds=1.5 >"$tmp/slow.jsonl" 2>"$tmp/err" ||
    fail "the slow player failed: $(cat "$tmp/err")"

python3 - "$tmp/quick.jsonl" "$tmp/slow.jsonl" <<'PY' || fail "the results do not hold"
import json, sys
quick = [json.loads(line) for line in open(sys.argv[1])]
slow = [json.loads(line) for line in open(sys.argv[2])]
for results in (quick, slow):
    assert [r["level"] for r in results] == list(range(12)), results
    for r in results:
        assert set(r) == {"level", "won", "stars", "runes", "seconds"}, r
        assert r["seconds"] > 4, f"a level cannot end inside its countdown: {r}"
assert all(r["won"] and r["stars"] >= 1 for r in quick), quick
assert not all(r["won"] for r in slow), slow
PY
echo "autoplay_levels: ok"
