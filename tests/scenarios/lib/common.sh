# Helpers the scenario scripts share; each script sets $bin and $tmp, then sources this file.

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_json() {  # JSON, a Python expression over d, what it means
    python3 - "$1" "$2" <<'PY' || fail "$3"
import json, sys
d = json.loads(sys.argv[1])
if not eval(sys.argv[2]):
    sys.exit(f"not {sys.argv[2]}: {sys.argv[1]}")
PY
}

json_replies() {  # game flags; script on stdin; prints the JSON replies, one a line
    "$bin" --headless --data-dir "$tmp/data" "$@" --script - >"$tmp/out" 2>"$tmp/err" ||
        fail "the script failed: $(cat "$tmp/err")"
    grep '^{' "$tmp/out"
}
