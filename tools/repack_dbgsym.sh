#!/usr/bin/env bash
# Puts CPack's -dbgsym package in the form Debian's own have: its md5sums name the files by
# their paths in the package (CPack writes its build folder's absolute paths), and its doc
# folder is a link to the game's, whose copyright and changelogs cover it. BUILD_DIR.
set -euo pipefail
build=$1
shopt -s nullglob
ddebs=("$build"/greyhide-dbgsym_*.ddeb)
[ ${#ddebs[@]} -gt 0 ] || { echo "repack_dbgsym: no -dbgsym package in $build" >&2; exit 1; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
for ddeb in "${ddebs[@]}"; do
    rm -rf "$tree/root"
    dpkg-deb -R "$ddeb" "$tree/root"
    mkdir -p "$tree/root/usr/share/doc"
    ln -sfn greyhide "$tree/root/usr/share/doc/greyhide-dbgsym"
    (cd "$tree/root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) \
        >"$tree/root/DEBIAN/md5sums"
    dpkg-deb --root-owner-group -Zxz --build "$tree/root" "$ddeb" >/dev/null
done
