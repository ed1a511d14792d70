#!/usr/bin/env bash
# Screenshots of the consent window of a first start in every language a device can choose,
# drawn by the SDL host offscreen, at 1280x720 and 1024x768: BIN OUT_DIR.
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The table's entry and a device locale that leads to it.
languages=(
    English:en Russian:ru Arabic:ar ChineeseSimplified:zh_CN ChineseTraditional:zh_TW
    Czhech:cs Niderland:nl Estonian:et French:fr Germany:de Greek:el Ivrit:he Indonesian:id
    Japan:ja Korean:ko Latvian:lv Litva:lt Polish:pl Portuguese:pt_BR Romanian:ro Serbian:sr
    Slovenia:sl Spanish:es Sweden:sv Thai:th Turkish:tr Vietnam:vi
)

for size in 1280x720 1024x768; do
    for entry in "${languages[@]}"; do
        name=${entry%%:*}
        locale=${entry#*:}
        shot="$out/${name}_${size}"
        rm -rf "$tmp/data"
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/data" \
            --lang "$locale" --set network=off --set pomvex.baseUrl=http://127.0.0.1:9 \
            --set "window.width=${size%x*}" --set "window.height=${size#*x}" --script - \
            >"$tmp/out" 2>"$tmp/err" <<SCRIPT || { cat "$tmp/err" >&2; exit 1; }
frames 2
screenshot $shot.png
press Decline
frames 1
screenshot ${shot}_decline.png
SCRIPT
    done
done
echo "$(ls "$out"/*.png | wc -l) screenshots in $out"
