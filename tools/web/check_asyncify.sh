#!/usr/bin/env bash
# Checks the page's Asyncify remove-list (BUILD/page_asyncify_remove.json, made by
# tools/web/asyncify_remove_list.py from platform/web/page_asyncify_remove.json): links the
# page once more with Asyncify's advice, counting only direct calls and removing nothing but
# SDL's spinlock, and fails if a function the list removes can reach a sleep that way (a call
# to emscripten_sleep, SDL_Delay or another unwinding import, at any depth). Indirect calls
# from those libraries go only to allocators, font callbacks and SQLite's file methods, whose
# fsync the page makes a plain return (page_host_library.js).
#
#   tools/web/check_asyncify.sh BUILD      (the web build folder, e.g. build/web)
set -euo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/web/env.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
keep="${GREYHIDE_ASYNCIFY_ADVICE:-}"  # a file to keep the advice in, when set

link=$(ninja -C "$build" -t commands greyhide_page | tail -n 1)
case "$link" in
    *" -o greyhide-page.js"*) ;;
    *) echo "check_asyncify: no link command for the page in $build" >&2; exit 2 ;;
esac
# The same link into a scratch folder, the advice's settings after the page's own.
advise="-sASYNCIFY_ADVISE=1 -sASYNCIFY_IGNORE_INDIRECT=1 '-sASYNCIFY_REMOVE=[\"SDL_AtomicLock\"]'"
link="${link/ -o greyhide-page.js/ $advise -o $tmp/page.js}"
(cd "$build" && eval "$link") >"$tmp/advice.txt" 2>&1 ||
    { tail -n 20 "$tmp/advice.txt" >&2; echo "check_asyncify: the advice link failed" >&2; exit 2; }

[ -z "$keep" ] || cp "$tmp/advice.txt" "$keep"
python3 - "$tmp/advice.txt" "$build/page_asyncify_remove.json" <<'PY'
import fnmatch, json, re, sys
advice, listed = sys.argv[1:3]
patterns = [p for p in json.load(open(listed)) if p != "SDL_AtomicLock"]
def plain(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)
sleepers = []
for line in open(advice):
    match = re.match(r"\[asyncify\] (.*) can change the state due to (.*)$", line.strip())
    if match:
        sleepers.append((plain(match.group(1)), plain(match.group(2))))
if not sleepers:
    sys.exit("check_asyncify: the advice named no function that sleeps: nothing was checked")
wrong = [(f, why) for f, why in sleepers
         if any(fnmatch.fnmatchcase(f, p) for p in patterns)]
for function, why in wrong:
    print(f"removed from Asyncify but reaches a sleep: {function[:160]} (through {why[:80]})")
if wrong:
    sys.exit(1)
print(f"check_asyncify: {len(sleepers)} functions reach a sleep by direct calls; none is removed")
PY
