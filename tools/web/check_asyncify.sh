#!/usr/bin/env bash
# Checks the page's Asyncify only-list (BUILD/page_asyncify_only, written by
# tools/web/link_page.sh) and fails if a function that can reach a wait would not be made able
# to unwind:
#  1. the list as Binaryen splits it against the calls of the wasm it was read from
#     (BUILD/page_asyncify_only.wasm): tools/web/asyncify_only_list.py --check;
#  2. against Binaryen's own analysis: the page linked with Asyncify's advice over direct calls
#     and no list names every function that reaches a wait that way; each must be instrumented
#     in the page linked with the list (tools/web/asyncify_advice_check.py reads that from the
#     wasm: a list Binaryen reads wrongly instruments nothing and fails here), save those whose
#     calls lead to a wait only through something the page makes return at once (fsync, SDL's
#     spinlock).
#
# tools/web/asyncify_list_tests.py tests the list's tools and these checks on fixtures first.
#
#   tools/web/check_asyncify.sh BUILD      (the web build folder, e.g. build/web)
set -euo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/web/env.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
spec="$root/platform/web/page_asyncify.json"

# The checks' own tools first, on small fixtures where the answer is known.
python3 "$root/tools/web/asyncify_list_tests.py" 2>&1 | tail -n 4
listed="$build/page_asyncify_only"
[ -s "$listed" ] || { echo "check_asyncify: no list $listed: build the page first" >&2; exit 2; }

link=$(ninja -C "$build" -t commands greyhide_page | tail -n 1)
case "$link" in
    *"link_page.sh "*" -o greyhide-page.js"*) ;;
    *) echo "check_asyncify: no link command for the page in $build" >&2; exit 2 ;;
esac
link="${link#*link_page.sh }"
link="${link% && :}"

# Runs a link of the page into the scratch folder with the given settings after its own.
link_with() {
    local out="$1" command="$2" settings="$3"
    command="${command/ -o greyhide-page.js/ $settings -o $tmp/$out.js}"
    (cd "$build" && eval "$command") >"$tmp/$out.txt" 2>&1 ||
        { tail -n 20 "$tmp/$out.txt" >&2; echo "check_asyncify: the $out link failed" >&2; exit 2; }
}

archives=$(printf '%s\n' $link | grep '\.a$' | while read -r a; do
    case "$a" in /*) echo "$a" ;; *) echo "$build/$a" ;; esac; done)
# shellcheck disable=SC2086
python3 "$root/tools/web/asyncify_only_list.py" --check "$spec" "$listed.wasm" "$listed" $archives

link_with direct "$(echo "$link" | sed -e 's/ -sASYNCIFY_ONLY=[^ ]*//')" \
    "-sASYNCIFY_ADVISE=1 -sASYNCIFY_IGNORE_INDIRECT=1"
# Without the second round of optimisation, so that each function is as Asyncify left it.
link_with instrumented "${link/ -sBINARYEN_EXTRA_PASSES=-Oz/}" "--profiling-funcs"
if [ -n "${GREYHIDE_ASYNCIFY_ADVICE:-}" ]; then  # a folder to keep both advices in
    cp "$tmp/direct.txt" "$tmp/instrumented.wasm" "$GREYHIDE_ASYNCIFY_ADVICE/"
fi
python3 "$root/tools/web/asyncify_advice_check.py" "$spec" "$tmp/direct.txt" "$tmp/instrumented.wasm"
