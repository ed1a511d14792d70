#!/usr/bin/env bash
# Puts the fonts a list names into FOLDER and writes the list there with the files by their
# packed names, as the page finds them. A face marked "subset" is cut down to the characters of
# the game's texts (gathered from the FILEs that hold texts into CHARACTERS/all.txt and
# scripts.txt): a face for every text to all of them, a script's own face to those its script
# may draw, and a face marked "subset CODE" to the letters of that language's texts
# (CHARACTERS/texts/CODE.txt, which the font check writes from the game's tables) and the
# digits and punctuation of all. The layout features HarfBuzz applies by default are kept for
# shaping (the game asks for no other), and a face of a collection becomes a font of its own,
# FILE-INDEX. The other faces are copied whole. A face marked "apart" goes into FOLDER/apart/,
# which the page's data leaves out (the page fetches it where the device's language needs it).
# A face marked "typing" draws what a player types: it is cut as "subset" is, and copied whole
# into FOLDER/apart/typing/, which the page fetches once a player can type; the list names the
# whole face after the cut one's index.
#
#   tools/web/gather_fonts.sh LIST FOLDER CHARACTERS FILE...
set -eu
list="$1"
folder="$2"
characters="$3"
shift 3
mkdir -p "$characters"
python3 "$(dirname "$0")/text_characters.py" "$characters/all.txt" "$characters/scripts.txt" "$@"
# The folder is packed whole: nothing of an older list may stay in it.
rm -rf "$folder"
mkdir -p "$folder"
out="$folder/fonts.txt.new"
: >"$out"
while read -r language style file index cut texts placed; do
    case "$language" in "" | \#*) continue ;; esac
    [ -f "$file" ] || { echo "gather_fonts: no font $file" >&2; exit 1; }
    index="${index:-0}"
    if [ "${cut:-}" = subset ] || [ "${cut:-}" = typing ]; then
        wanted="$characters/scripts.txt"
        [ "$language" = "*" ] && wanted="$characters/all.txt"
        if [ -n "${texts:-}" ]; then
            own="$characters/texts/$texts.txt"
            [ -f "$own" ] || { echo "gather_fonts: no texts $own for $file" >&2; exit 1; }
            wanted="$characters/own-$language.txt"
            python3 "$(dirname "$0")/text_characters.py" --own "$wanted" \
                "$characters/scripts.txt" "$own"
        fi
        packed="$(basename "${file%.*}")"
        case "$file" in *.ttc | *.otc) packed="$packed-$index" ;; esac
        # The missing glyph keeps its box: a letter no packed face has shows as one, as on the
        # desktop, not as a gap.
        hb-subset --font-file="$file" --face-index="$index" --notdef-outline \
            --text-file="$wanted" --output-file="$folder/subset.new"
        # Named for what the cut face holds: CFF outlines (OTTO) or TrueType ones.
        if [ "$(head -c 4 "$folder/subset.new" | tr -d '\0')" = OTTO ]; then
            packed="$packed.otf"
        else
            packed="$packed.ttf"
        fi
        if [ "${placed:-}" = apart ]; then
            mkdir -p "$folder/apart"
            packed="apart/$packed"
        fi
        mv "$folder/subset.new" "$folder/$packed"
        whole=""
        if [ "$cut" = typing ]; then
            [ "$index" = 0 ] || { echo "gather_fonts: typing face $file is not a file's first" >&2; exit 1; }
            mkdir -p "$folder/apart/typing"
            whole="apart/typing/$(basename "$file")"
            cp "$file" "$folder/$whole"
        fi
        echo "$language $style $packed 0${whole:+ $whole}" >>"$out"
    else
        cp "$file" "$folder/"
        echo "$language $style $(basename "$file") $index" >>"$out"
    fi
done <"$list"
mv "$out" "$folder/fonts.txt"
