#!/usr/bin/env bash
# Links the page with Asyncify only in the functions that can be on the stack when it waits.
# The same link runs first into a scratch folder with the functions' names kept, Binaryen's
# optimisations as in the page and Asyncify instrumenting nothing: its wasm is the one the
# page's Asyncify pass sees (optimising moves calls between functions, so a list read from an
# unoptimised link can miss some). tools/web/asyncify_only_list.py reads its calls and writes
# the list the page's own link reads (its -sASYNCIFY_ONLY=["@FILE"]). The list is so made from
# exactly the code being linked, never from an older build; the wasm it was read from is kept
# beside it (FILE.wasm). Binaryen's warning for each listed
# name the page does not hold is dropped.
#
#   tools/web/link_page.sh LINK-COMMAND...
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

reading=()
archives=()
listed=""
expect_output=0
for argument in "$@"; do
    if [ "$expect_output" = 1 ]; then
        reading+=("$scratch/calls.js")
        expect_output=0
        continue
    fi
    case "$argument" in
        -o) reading+=(-o); expect_output=1 ;;
        -sBINARYEN_EXTRA_PASSES=*|--preload-file=*|--exclude-file=*) ;;
        -sASYNCIFY_ONLY=*)
            listed="${argument#*\"@}"
            listed="${listed%%\"*}"
            reading+=('-sASYNCIFY_ONLY=["no_function_listed"]') ;;
        *.a) reading+=("$argument"); archives+=("$argument") ;;
        *) reading+=("$argument") ;;
    esac
done
if [ -z "$listed" ]; then
    echo 'link_page: the link names no -sASYNCIFY_ONLY=["@FILE"]' >&2
    exit 2
fi

"${reading[@]}" --profiling-funcs >"$scratch/calls.log" 2>&1 ||
    { tail -n 20 "$scratch/calls.log" >&2; echo "link_page: the link to read calls from failed" >&2; exit 1; }
python3 "$root/tools/web/asyncify_only_list.py" "$root/platform/web/page_asyncify.json" \
    "$scratch/calls.wasm" "$listed" "${archives[@]}" || exit 1
# Kept for tools/web/check_asyncify.sh.
cp "$scratch/calls.wasm" "$listed.wasm"

exec 3>&1
"$@" 2>&1 1>&3 3>&- |
    { grep -v -e 'Asyncify onlylist contained a non-existing function name' >&2 || true; }
exit "${PIPESTATUS[0]}"
