#!/usr/bin/env bash
# `cmake --install` lays out a tree whose game runs from any folder on its own content: the
# build tree's content is hidden (a private mount namespace, where the system allows one), so
# only the installed copy can serve.
set -euo pipefail
build=$1
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >/dev/null
prefix="$tmp/root/usr"
for file in games/greyhide share/greyhide/content/data/heroes.json \
    share/applications/org.greyhide.Greyhide.desktop \
    share/metainfo/org.greyhide.greyhide.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.greyhide.Greyhide.svg \
    share/icons/hicolor/256x256/apps/org.greyhide.Greyhide.png \
    share/man/man6/greyhide.6.gz share/doc/greyhide/copyright \
    share/doc/greyhide/changelog.Debian.gz share/doc/greyhide/changelog.gz; do
    [ -e "$prefix/$file" ] || fail "the install lacks $file"
done
code=$(find "$prefix/share/greyhide" -name '*.cpp' -o -name '*.h' | head -1)
[ -z "$code" ] || fail "source code was installed: $code"

play() {  # runs one headless level with the installed game from /, printing its JSON line
    (cd / && env -u GREYHIDE_CONTENT_DIR "$prefix/games/greyhide" --headless --autoplay \
        --levels 0-0 --data-dir "$tmp/data" --seed 7)
}
if unshare --mount true 2>/dev/null; then
    export -f play fail
    export prefix tmp
    result=$(unshare --mount bash -c "mount -t tmpfs none '$src/content' && play") ||
        fail "the installed game did not play with the build tree's content hidden"
else
    echo "note: no mount namespace here; the build tree's content stays visible"
    result=$(play) || fail "the installed game did not play"
fi
grep -q '"won":true' <<<"$result" || fail "the first level was not won: $result"

# The desktop entry names the window's class, which the game gives its window.
grep -qx 'StartupWMClass=org.greyhide.Greyhide' \
    "$prefix/share/applications/org.greyhide.Greyhide.desktop" ||
    fail "the desktop entry names no StartupWMClass matching the window"
# The metainfo with the desktop entry and icons it names, as a software centre reads them.
report=$(appstreamcli validate-tree --no-net --pedantic "$tmp/root" 2>&1) ||
    fail "appstreamcli validate-tree: $report"
[ "$(grep -c '^ *[EWIP]: ' <<<"$report")" -eq 0 ] || fail "appstreamcli validate-tree: $report"

# Compressed as Debian wants them: the best level and no time stamp, so builds repeat.
for file in share/man/man6/greyhide.6.gz share/doc/greyhide/changelog.Debian.gz; do
    [ "$(od -An -tu4 -j4 -N4 "$prefix/$file" | tr -d ' ')" = 0 ] ||
        fail "$file carries a time stamp"
done

# The override wins over the installed content: an empty folder holds no heroes.
mkdir "$tmp/empty"
(cd / && GREYHIDE_CONTENT_DIR="$tmp/empty" "$prefix/games/greyhide" --headless --autoplay \
    --levels 0-0 --data-dir "$tmp/data2" >/dev/null 2>"$tmp/err") || true
grep -q 'heroes.json is missing' "$tmp/data2/log.txt" || fail "GREYHIDE_CONTENT_DIR was not heard"
echo "install_tree_trial: ok"
