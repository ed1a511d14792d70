#!/usr/bin/env python3
"""Every character the game can draw from its own texts, for cutting the page's large faces down.

The texts live in the game's sources (the text tables, the privacy texts, the labels the screens
are built with) and in the content folder's text files (the policy, the data); the build names
every such file. Reading them whole, comments and all, gives a set that can only be too large,
never stale.

    tools/web/text_characters.py ALL_OUT SCRIPTS_OUT FILE...

ALL_OUT gets every character, in both cases; SCRIPTS_OUT the ones a script's own face may draw: all but the
Latin, Greek and Cyrillic letters, which the faces for every text draw whole.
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


def main(all_out, scripts_out, files):
    characters = set()
    for path in files:
        text = pathlib.Path(path).read_text(encoding="utf-8")
        characters.update(text)
        characters.update(chr(int(short or long, 16)) for short, long in ESCAPE.findall(text))
    # Labels may show a text in capitals.
    characters.update("".join(c.upper() + c.lower() for c in characters))
    drawn = sorted(c for c in characters if drawable(c))
    pathlib.Path(all_out).write_text("".join(drawn), encoding="utf-8")
    own = (c for c in drawn if not drawn_by_whole_faces(c))
    pathlib.Path(scripts_out).write_text("".join(own), encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: text_characters.py ALL_OUT SCRIPTS_OUT FILE...")
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
