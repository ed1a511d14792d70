#!/usr/bin/env bash
# The first four levels (the first boss among them) under valgrind: no invalid access and no
# definitely lost block.
set -euo pipefail
valgrind=$1
game=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
code=0
"$valgrind" --error-exitcode=3 --leak-check=full --errors-for-leak-kinds=definite \
    --show-leak-kinds=definite --log-file="$tmp/valgrind.log" \
    "$game" --headless --autoplay --levels 0-3 --data-dir "$tmp/data" --seed 3 || code=$?
if [ "$code" -ne 0 ]; then
    cat "$tmp/valgrind.log"
    echo "FAIL: exit $code (3: valgrind found faults)" >&2
    exit 1
fi
grep -E "ERROR SUMMARY|definitely lost" "$tmp/valgrind.log"
