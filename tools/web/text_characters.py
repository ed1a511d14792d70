#!/usr/bin/env python3
"""Every character the game can draw from its own texts, for cutting the page's large faces down.

The texts live in the game's sources (the text tables, the privacy texts, the labels the screens
are built with) and in the content folder's text files (the policy, the data); the build names
every such file. Reading them whole, comments and all, gives a set that can only be too large,
never stale.

    tools/web/text_characters.py ALL_OUT SCRIPTS_OUT FILE...
    tools/web/text_characters.py --own OWN_OUT SCRIPTS FILE...

ALL_OUT gets every character, in both cases; SCRIPTS_OUT the ones a script's own face may draw: all but the
Latin, Greek and Cyrillic letters, which the faces for every text draw whole. With --own, OWN_OUT gets what
one language's face may draw: the letters of that language's texts (the FILEs) and every character of
SCRIPTS that is not a letter, since digits and punctuation go with the face drawing around them.
"""

import pathlib
import re
import sys
import unicodedata

# A character written as an escape, as C++ and JSON spell one: \u00a0, \U0001F600.
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")
WHOLE_FACE_SCRIPTS = ("LATIN ", "GREEK ", "CYRILLIC ")


def drawable(character):
    return not unicodedata.category(character).startswith("C")


def drawn_by_whole_faces(character):
    name = unicodedata.name(character, "")
    return unicodedata.category(character).startswith("L") and name.startswith(WHOLE_FACE_SCRIPTS)


def characters_of(files):
    characters = set()
    for path in files:
        text = pathlib.Path(path).read_text(encoding="utf-8")
        characters.update(text)
        characters.update(chr(int(short or long, 16)) for short, long in ESCAPE.findall(text))
    # Labels may show a text in capitals.
    characters.update("".join(c.upper() + c.lower() for c in characters))
    return characters


def write_own(own_out, scripts, files):
    shared = pathlib.Path(scripts).read_text(encoding="utf-8")
    characters = characters_of(files)
    characters.update(c for c in shared if not unicodedata.category(c).startswith("L"))
    drawn = sorted(c for c in characters if drawable(c) and not drawn_by_whole_faces(c))
    pathlib.Path(own_out).write_text("".join(drawn), encoding="utf-8")


def main(all_out, scripts_out, files):
    drawn = sorted(c for c in characters_of(files) if drawable(c))
    pathlib.Path(all_out).write_text("".join(drawn), encoding="utf-8")
    own = (c for c in drawn if not drawn_by_whole_faces(c))
    pathlib.Path(scripts_out).write_text("".join(own), encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) >= 5 and sys.argv[1] == "--own":
        write_own(sys.argv[2], sys.argv[3], sys.argv[4:])
    elif len(sys.argv) >= 4 and sys.argv[1] != "--own":
        main(sys.argv[1], sys.argv[2], sys.argv[3:])
    else:
        sys.exit("usage: text_characters.py ALL_OUT SCRIPTS_OUT FILE...\n"
                 "       text_characters.py --own OWN_OUT SCRIPTS FILE...")
