#!/usr/bin/env bash
# The start screen in the window (offscreen) while the cross-promotion service sends hostile
# answers and pictures (tools/pomvex_test_server.py's modes): the longest frame and the peak
# memory of the whole process, each against the regular answers. The service waits 1.5 s before
# each answer, so the answers land after the start-up frames (the first `play 1`, not counted)
# and inside the measured `play`.
# Usage: tools/measure_hostile_service.sh [greyhide binary] [seconds] [modes...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/release/greyhide}
seconds=${2:-8}
shift $(($# > 2 ? 2 : $#))
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(normal nested nested-object wide svg-circles svg-deep svg-huge
    svg-filters svg-path svg-heavy)
tmp=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
for mode in "${modes[@]}"; do
    python3 "$here/pomvex_test_server.py" --port 0 --mode "$mode" --delay 1.5 --ignore-stdin \
        >"$tmp/server" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        grep -q '^listening on' "$tmp/server" 2>/dev/null && break
        sleep 0.05
    done
    port=$(sed -n 's/^listening on \([0-9]*\).*/\1/p' "$tmp/server")
    rm -rf "$tmp/data"
    printf 'set pref PrivacyPolicyApplyWindow.Appear int 1\nplay 1\nplay %s\n' "$seconds" >"$tmp/script"
    # The peak resident memory of the game, as the kernel counted it for the finished child.
    python3 - "$bin" "$tmp" "$port" <<'PY'
import resource, subprocess, sys, os
bin, tmp, port = sys.argv[1:]
env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
out = subprocess.run([bin, "--data-dir", tmp + "/data", "--set",
                      f"pomvex.baseUrl=http://127.0.0.1:{port}", "--script", tmp + "/script"],
                     env=env, capture_output=True, text=True).stdout
reply = [line for line in out.splitlines() if line.startswith("{")][-1:]
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"peak {peak:.1f} MB, {reply[0] if reply else 'no reply'}")
PY
    echo "  ^ $mode"
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
done
