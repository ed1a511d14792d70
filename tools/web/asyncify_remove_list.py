#!/usr/bin/env python3
"""The page's Asyncify remove-list, as the link reads it: the patterns of the page's own list,
and every function the libraries under the game define, by name.

The libraries' own functions carry no common prefix (SQLite's internals are plain C statics), so
they are read from the archives themselves; a new library version lists its new functions
without anyone writing them down. A library function that does reach a sleep is named in the
list's "except" and stays able to unwind. tools/web/check_asyncify.sh checks the result.

    tools/web/asyncify_remove_list.py LIST LIBRARY_DIR OUT
"""

import json
import pathlib
import subprocess
import sys


def defined_functions(archive):
    listing = subprocess.run(["emnm", "-C", "--defined-only", str(archive)], check=True,
                             capture_output=True, text=True).stdout
    names = set()
    for line in listing.splitlines():
        fields = line.split(maxsplit=2)
        # C functions only: the C++ ones are named by the list's patterns, and a demangled name
        # is not always spelled as the wasm's name section spells it.
        if len(fields) == 3 and fields[1] in ("T", "t") and "(" not in fields[2]:
            names.add(fields[2])
    return names


def main(listed, library_dir, out):
    spec = json.loads(pathlib.Path(listed).read_text(encoding="utf-8"))
    kept = set(spec["except"])
    functions = set()
    for library in spec["libraries"]:
        archive = pathlib.Path(library_dir) / library
        if not archive.is_file():
            sys.exit(f"asyncify_remove_list: no library {archive}")
        functions |= defined_functions(archive)
    missing = kept - functions
    if missing:
        sys.exit(f"asyncify_remove_list: the exceptions name no library function: {sorted(missing)}")
    removed = spec["patterns"] + sorted(functions - kept)
    pathlib.Path(out).write_text(json.dumps(removed, indent=0) + "\n", encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: asyncify_remove_list.py LIST LIBRARY_DIR OUT")
    main(*sys.argv[1:])
