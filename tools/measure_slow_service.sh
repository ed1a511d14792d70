#!/usr/bin/env bash
# The frame rate of the start screen in the window (offscreen) while the cross-promotion service
# answers normally, hangs, or trickles its answers a byte at a time: the three should match.
# Usage: tools/measure_slow_service.sh [greyhide binary] [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/release/greyhide}
seconds=${2:-5}
tmp=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
for mode in normal hang trickle; do
    python3 "$here/pomvex_test_server.py" --port 0 --record "$tmp/record" --mode "$mode" \
        --ignore-stdin >"$tmp/server" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        grep -q '^listening on' "$tmp/server" 2>/dev/null && break
        sleep 0.05
    done
    port=$(sed -n 's/^listening on \([0-9]*\).*/\1/p' "$tmp/server")
    rm -rf "$tmp/data"
    printf 'set pref PrivacyPolicyApplyWindow.Appear int 1\nplay %s\n' "$seconds" >"$tmp/script"
    reply=$(SDL_VIDEODRIVER=offscreen "$bin" --data-dir "$tmp/data" \
        --set "pomvex.baseUrl=http://127.0.0.1:$port" --script "$tmp/script" 2>/dev/null |
        grep '^{' | tail -1)
    echo "$mode: $reply"
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
done
