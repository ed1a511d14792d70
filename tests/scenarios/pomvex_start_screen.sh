#!/usr/bin/env bash
# The start screen against a local cross-promotion service: the request follows the device
# language, the promoted game's button fills itself and its link opens the game, the more-games
# button opens the maker's page; a service that answers badly shows nothing.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

source "$(dirname "$0")/lib/common.sh"

start_server() {  # mode
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    : >"$tmp/record"
    python3 "$here/../../tools/pomvex_test_server.py" --port 0 --record "$tmp/record" \
        --mode "$1" --ignore-stdin >"$tmp/server" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        grep -q '^listening on' "$tmp/server" 2>/dev/null && break
        sleep 0.05
    done
    port=$(sed -n 's/^listening on \([0-9]*\).*/\1/p' "$tmp/server")
    [ -n "$port" ] || fail "the test server did not start"
}

run() {  # language; script on stdin; prints the JSON replies
    rm -rf "$tmp/data"
    consent_given
    run_script --lang "$1" --fps 30 --set "pomvex.baseUrl=http://127.0.0.1:$port" \
        --set web.timeoutSeconds=2
    grep '^{' "$tmp/out" || true
}

start_server normal
mapfile -t replies < <(run en <<'SCRIPT'
wait 3
inspect AD
inspect Name
press OpenLinkWindow
press PomvexLink
wait 0.5
dump
press MoreGames
dump
SCRIPT
)
[ "${#replies[@]}" -eq 4 ] || fail "expected four replies, got ${#replies[@]}"
grep -q '^GET /api/startscreen/greyhide/eng/$' "$tmp/record" || fail "no English start-screen request"
expect_json "$(reply_to 'inspect AD')" 'd["activeInHierarchy"]' "the promoted game's button shows once loaded"
expect_json "$(reply_to 'inspect Name')" 'len(d["text"]) > 0' "and carries the promoted game's caption"
grep -q '^GET /images/' "$tmp/record" || fail "the promoted game's picture is not fetched"
expect_json "$(reply_to dump)" 'len(d["opened"]) == 1 and d["opened"][0].startswith("http")' \
    "the link opens the promoted game"
expect_json "$(reply_to dump)" '"BUTTON_START_POMVEX_ADS" in d["analytics"]' "and reports the button"
expect_json "$(reply_to dump 2)" 'len(d["opened"]) == 2' "the more-games button opens the maker's page"

mapfile -t replies < <(run ru <<'SCRIPT'
wait 1.5
inspect Name
SCRIPT
)
grep -q '^GET /api/startscreen/greyhide/rus/$' "$tmp/record" || fail "no Russian start-screen request"

for mode in 404 500 notjson nofields; do
    start_server "$mode"
    mapfile -t replies < <(run en <<'SCRIPT'
wait 3
inspect AD
dump
SCRIPT
)
    [ "${#replies[@]}" -eq 2 ] || fail "$mode: expected two replies, got ${#replies[@]}"
    expect_json "$(reply_to 'inspect AD')" 'not d["activeInHierarchy"]' "$mode: nothing is shown to the player"
    expect_json "$(reply_to dump)" 'd["screen"] == "StartScreen" and d["toasts"] == []' \
        "$mode: the game goes on quietly"
    case $mode in
    404 | 500)
        expect_json "$(reply_to dump)" 'any(l.startswith("WWW Error: HTTP") for l in d["log"])' \
            "$mode: the failed request is logged"
        ;;
    esac
done

start_server hang
mapfile -t replies < <(run en <<'SCRIPT'
wait 1
dump
SCRIPT
)
expect_json "$(reply_to dump)" 'd["frame"] == 30' "a hanging service does not hold the frames back"
echo "pomvex_start_screen: ok"
