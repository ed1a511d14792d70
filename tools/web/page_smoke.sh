#!/usr/bin/env bash
# Opens the page in headless Chromium from a loopback static server and checks that the game
# started and drew its first frame without aborting; leaves the console log and a screenshot
# in BUILD/page-smoke/.
#
#   tools/web/page_smoke.sh BUILD      (BUILD holds greyhide.html, e.g. build/web)
set -eu
build="$(cd "$1" && pwd)"
out="$build/page-smoke"
mkdir -p "$out"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build" >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port))" 2>/dev/null && break
    sleep 0.1
done
# SwiftShader gives the headless browser WebGL without a GPU.
timeout 120 chromium --headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader \
    --enable-logging=stderr --v=0 --window-size=540,960 --user-data-dir="$out/profile" \
    --screenshot="$out/first.png" "http://127.0.0.1:$port/greyhide.html" >"$out/console.log" 2>&1 || true
if grep -q 'Aborted\|Uncaught' "$out/console.log"; then
    grep 'CONSOLE' "$out/console.log" | tail -n 5 >&2
    echo "page: the game aborted" >&2
    exit 1
fi
frame=$(grep -o 'page: first frame [0-9]* ms' "$out/console.log" | head -n1)
[ -n "$frame" ] || { echo "page: no frame was drawn" >&2; exit 1; }
echo "$frame; screenshot $out/first.png"
