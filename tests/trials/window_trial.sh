#!/usr/bin/env bash
# The game's real window on an X server (Xvfb), with no window manager and then under one
# (openbox): its class matches the desktop entry and it carries an icon; a size and place set
# by hand, and fullscreen, come back at the next start; fullscreen covers the screen whether or
# not anything answers the request, and the picture fills the window. BIN.
# Needs Xvfb, xdotool and openbox (make test-package installs them); without them it is
# skipped (exit 77).
set -euo pipefail
bin=$1
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool openbox xprop import convert; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
tmp=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# A display number nobody uses, on a screen of its own size.
display=""
for number in $(seq 140 199); do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
        display=":$number"
        break
    fi
done
[ -n "$display" ] || skip "no free X display number"
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || skip "Xvfb did not start"

game=""
start() {  # starts the game on the data dir, waits for its window; sets $game and $window
    SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err" &
    game=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --class org.greyhide.Greyhide 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window of class org.greyhide.Greyhide: $(cat "$tmp/err")"
    sleep 1.5  # the first frames, and a remembered fullscreen taken at the first events
    # SDL may make the window again for an accelerated renderer: the one shown now is the one.
    window=$(xdotool search --onlyvisible --class org.greyhide.Greyhide | tail -n 1) ||
        fail "the window is not shown: $(cat "$tmp/err")"
}
stop() {  # ends the game as closing its window would, and checks it said nothing
    kill -TERM "$game"
    wait "$game" || fail "the game did not end cleanly: $(cat "$tmp/err")"
    [ ! -s "$tmp/err" ] || fail "the game wrote to the terminal: $(cat "$tmp/err")"
}
geometry() {  # WIDTHxHEIGHT+X+Y of the window as the X server has it
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}

check_round() {  # NAME: resize and move, restart, fullscreen, restart, leave fullscreen
    local name=$1
    start
    xprop -id "$window" WM_CLASS | grep -q '"org.greyhide.Greyhide", "org.greyhide.Greyhide"' ||
        fail "$name: WM_CLASS is $(xprop -id "$window" WM_CLASS)"
    [ "$(xprop -id "$window" -notype _NET_WM_ICON | wc -c)" -gt 0 ] || fail "$name: no icon"
    xdotool windowsize "$window" 900 500 windowmove "$window" 120 80
    sleep 0.8
    local placed
    placed=$(geometry)
    stop

    start
    [ "$(geometry)" = "$placed" ] || fail "$name: the window came back at $(geometry), not $placed"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --window "$window" F11
    sleep 1
    [ "$(geometry)" = "1600x900+0+0" ] || fail "$name: fullscreen is $(geometry)"
    stop

    start
    [ "$(geometry)" = "1600x900+0+0" ] || fail "$name: fullscreen did not come back: $(geometry)"
    # The picture fills the window: its far corner is drawn, not left black as the picture of a
    # smaller window would leave it.
    import -window root "$tmp/$name.png"
    local corner
    corner=$(convert "$tmp/$name.png" -format '%[pixel:p{1590,890}]' info:)
    case "$corner" in
        *"(0,0,0)" | black) fail "$name: the fullscreen picture does not reach the corner" ;;
    esac
    xdotool key --window "$window" F11
    sleep 1
    [ "$(geometry)" = "$placed" ] || fail "$name: leaving fullscreen gave $(geometry), not $placed"
    stop
    echo "$name: remembered $placed and fullscreen"
}

rm -rf "$tmp/data"
check_round "no window manager"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
rm -rf "$tmp/data"
check_round "openbox"
echo "window_trial: ok"
