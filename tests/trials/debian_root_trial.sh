#!/usr/bin/env bash
# The .deb as Debian would take it: lintian at the pedantic level finds no error and no warning,
# the binary is stripped with its debug symbols in the -dbgsym package; then it installs into a
# clean Debian 12 root with apt (which fetches what its dependencies name), where the installed
# game plays a headless level, starts quietly without a display or a sound device, and draws the
# consent window in Japanese, Arabic, Thai and Hindi with no character left to a box.
# The minimal root is made once with debootstrap and kept in CACHE; each run works on a copy.
# Needs root (chroot) and Debian's archive; without either it is skipped (exit 77).
set -euo pipefail
build=$1
cache=$2
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

shopt -s nullglob
debs=("$build"/greyhide_*.deb)
ddebs=("$build"/greyhide-dbgsym_*.ddeb)
shopt -u nullglob
[ ${#debs[@]} -gt 0 ] || fail "no package was built in $build: run make package first"
deb=$(ls -t "${debs[@]}" | head -n 1)

# ---- The package as lintian and dpkg see it -------------------------------------------------
if command -v lintian >/dev/null; then
    # Run as root for the trial's chroot; lintian says so, which is no finding of the package.
    ddeb_found=$(ls -t "$build"/greyhide-dbgsym_*.ddeb 2>/dev/null | head -n 1 || true)
    report=$(lintian --pedantic --display-info --allow-root "$deb" ${ddeb_found:+"$ddeb_found"} 2>&1) ||
        true
    echo "lintian --pedantic on $(basename "$deb")${ddeb_found:+ and $(basename "$ddeb_found")}:"
    echo "${report:-  (nothing to report)}"
    if grep -Eq '^[EW]: ' <<<"$report"; then
        fail "lintian reports errors or warnings"
    fi
else
    fail "lintian is not installed (make test-package installs it)"
fi
[ ${#ddebs[@]} -gt 0 ] || fail "no greyhide-dbgsym package beside $(basename "$deb")"
ddeb=$(ls -t "${ddebs[@]}" | head -n 1)
contents=$(dpkg-deb -c "$ddeb")
grep -q '/usr/lib/debug/.build-id/.*\.debug$' <<<"$contents" ||
    fail "$(basename "$ddeb") holds no debug symbols"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
file "$unpacked/usr/games/greyhide" | grep -q ', stripped' || fail "the game's binary is not stripped"
rm -rf "$unpacked"
trap - EXIT

# The archive this machine's apt already uses, so the root fetches from the same place.
mirror() {
    local sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$sources" ]; then
        awk '/^URIs:/ { print $2; exit }' "$sources"
    elif [ -f /etc/apt/sources.list ]; then
        awk '$1 == "deb" && $2 !~ /^\[/ { print $2; exit }' /etc/apt/sources.list
    fi
}

[ "$(id -u)" -eq 0 ] || skip "needs root for chroot"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"
started=$(date +%s)
base="$cache/bookworm"
if [ ! -f "$cache/bookworm.ready" ]; then
    rm -rf "$base"
    mkdir -p "$cache"
    debootstrap --variant=minbase bookworm "$base" $(mirror) >"$cache/debootstrap.log" 2>&1 ||
        skip "debootstrap could not make a root (see $cache/debootstrap.log)"
    touch "$cache/bookworm.ready"
fi
made=$(date +%s)

work=$(mktemp -d "$cache/run.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -a "$base/." "$work/"
cp /etc/resolv.conf "$work/etc/resolv.conf"
cp "$deb" "$work/tmp/greyhide.deb"
# The screenshots stay where a person can look at them.
shots="$cache/screens"
rm -rf "$shots"
mkdir -p "$shots"

# A private mount namespace: /proc (which the game reads to find its content) goes with it.
unshare --mount bash -s "$work" "$shots" <<'INNER' || fail "the package did not install or play"
set -euo pipefail
root=$1
shots=$2
mount -t proc proc "$root/proc"
# A player's environment: /usr/games on the path, no display, no sound device.
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
    DEBIAN_FRONTEND=noninteractive HOME=/home/player "$@"; }
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends /tmp/greyhide.deb >/dev/null
for file in /usr/games/greyhide /usr/share/greyhide/content/data/heroes.json \
    /usr/share/applications/org.greyhide.Greyhide.desktop \
    /usr/share/metainfo/org.greyhide.greyhide.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/org.greyhide.Greyhide.png \
    /usr/share/man/man6/greyhide.6.gz /usr/share/doc/greyhide/copyright \
    /usr/share/doc/greyhide/changelog.Debian.gz; do
    [ -e "$root$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done
mkdir -p "$root/home/player"
# The desktop entry's command is found on a player's path.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.greyhide.Greyhide.desktop")
found=$(in_root /bin/sh -c "command -v ${exec_line%% *}") ||
    { echo "the desktop entry's Exec ($exec_line) is not on the path" >&2; exit 1; }
echo "desktop entry starts $found"

result=$(in_root /bin/sh -c 'cd /home/player && greyhide --headless --autoplay --levels 0-0 --seed 7')
echo "$result"
case "$result" in *'"won":true'*) ;; *) echo "the first level was not won" >&2; exit 1 ;; esac

# Without a display: one line, exit 3, nothing else on the terminal.
status=0
in_root /bin/sh -c 'cd /home/player && greyhide' >"$root/tmp/out" 2>"$root/tmp/err" || status=$?
if [ "$status" -ne 3 ] || [ "$(wc -l <"$root/tmp/err")" -ne 1 ]; then
    echo "a start without a display exited $status saying: $(cat "$root/tmp/err")" >&2
    exit 1
fi

# Each script's consent window, offscreen, with no sound device (ALSA finds no card here). No
# device locale leads to the Hindi texts, so the window's line shows one of them outright.
hindi='मैंने गोपनीयता नीति पढ़ ली है और मैं इसे स्वीकार करता हूँ'
for lang in ja ar th hi; do
    data=/home/player/shot-$lang
    line=""
    [ "$lang" = hi ] && line="label PolicyEnterText $hindi"
    status=0
    printf 'frames 3\n%s\nframes 1\nscreenshot /tmp/consent_%s.png\n' "$line" "$lang" |
        in_root /usr/bin/env SDL_VIDEODRIVER=offscreen greyhide --data-dir "$data" \
            --lang "$lang" --set network=off --script - >"$root/tmp/out" 2>"$root/tmp/err" ||
        status=$?
    if [ "$status" -ne 0 ]; then
        echo "the $lang consent window failed ($status): $(cat "$root/tmp/err")" >&2
        exit 1
    fi
    [ ! -s "$root/tmp/err" ] || { echo "the $lang run was not quiet: $(cat "$root/tmp/err")" >&2; exit 1; }
    cp "$root/tmp/consent_$lang.png" "$shots/"
    if grep 'Fonts: no font draws' "$root$data/log.txt" >&2; then
        echo "the $lang consent window shows boxes for the characters above" >&2
        exit 1
    fi
    grep -q 'No audio device' "$root$data/log.txt" ||
        { echo "the missing sound device was not logged" >&2; exit 1; }
done
echo "consent windows drawn in ja ar th hi: $shots"
INNER
echo "debian_root_trial: ok (root made in $((made - started)) s, install and play in" \
    "$(($(date +%s) - made)) s)"
