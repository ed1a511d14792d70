#!/usr/bin/env bash
# The .deb installs into a clean Debian 12 root with apt (which fetches what its dependencies
# name), and the installed game plays a headless level there, far from any source tree.
# The minimal root is made once with debootstrap and kept in CACHE; each run works on a copy.
# Needs root (chroot) and Debian's archive; without either it is skipped (exit 77).
set -euo pipefail
build=$1
cache=$2
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "needs root for chroot"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"
deb=$( { ls -t "$build"/greyhide_*.deb 2>/dev/null || true; } | head -1)
[ -n "$deb" ] || fail "no package in $build: run make package first"

# The archive this machine's apt already uses, so the root fetches from the same place.
mirror() {
    local sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$sources" ]; then
        awk '/^URIs:/ { print $2; exit }' "$sources"
    elif [ -f /etc/apt/sources.list ]; then
        awk '$1 == "deb" && $2 !~ /^\[/ { print $2; exit }' /etc/apt/sources.list
    fi
}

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

# A private mount namespace: /proc (which the game reads to find its content) goes with it.
unshare --mount bash -s "$work" <<'INNER' || fail "the package did not install or play"
set -euo pipefail
root=$1
mount -t proc proc "$root/proc"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive HOME=/root "$@"; }
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends /tmp/greyhide.deb >/dev/null
for file in /usr/bin/greyhide /usr/share/greyhide/content/data/heroes.json \
    /usr/share/applications/org.greyhide.Greyhide.desktop \
    /usr/share/metainfo/org.greyhide.Greyhide.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/org.greyhide.Greyhide.png; do
    [ -e "$root$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done
mkdir -p "$root/home/player"
result=$(in_root /bin/sh -c 'cd /home/player && HOME=/home/player \
    greyhide --headless --autoplay --levels 0-0 --seed 7')
echo "$result"
case "$result" in *'"won":true'*) ;; *) echo "the first level was not won" >&2; exit 1 ;; esac
INNER
echo "debian_root_trial: ok (root made in $((made - started)) s, install and play in" \
    "$(($(date +%s) - made)) s)"
