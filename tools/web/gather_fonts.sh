#!/usr/bin/env bash
# Copies the fonts a list names into FOLDER and writes the list there with the files by their
# own names, as the page finds them.
#
#   tools/web/gather_fonts.sh LIST FOLDER
set -eu
list="$1"
folder="$2"
mkdir -p "$folder"
out="$folder/fonts.txt.new"
: >"$out"
while read -r language style file index; do
    case "$language" in "" | \#*) continue ;; esac
    [ -f "$file" ] || { echo "gather_fonts: no font $file" >&2; exit 1; }
    cp "$file" "$folder/"
    echo "$language $style $(basename "$file") ${index:-0}" >>"$out"
done <"$list"
mv "$out" "$folder/fonts.txt"
