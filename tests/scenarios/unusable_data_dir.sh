#!/usr/bin/env bash
# A data dir that cannot be created or written stops the game before any screen, naming it.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT

source "$(dirname "$0")/lib/common.sh"
expect_refused() {  # a data dir, why it cannot serve
    local status=0
    echo dump | "$bin" --headless --data-dir "$1" --script - >"$tmp/out" 2>"$tmp/err" ||
        status=$?
    [ "$status" -eq 1 ] || fail "$2: exits $status"
    grep -qF "$1" "$tmp/err" || fail "$2: the message does not name $1: $(cat "$tmp/err")"
    [ ! -s "$tmp/out" ] || fail "$2: the game ran: $(cat "$tmp/out")"
}

touch "$tmp/file"
expect_refused "$tmp/file/data" "a path under a regular file"
expect_refused "$tmp/file" "a regular file"
GREYHIDE_DATA_DIR="$tmp/file/data" "$bin" --headless --script /dev/null 2>"$tmp/err" &&
    fail "GREYHIDE_DATA_DIR under a regular file was accepted"
grep -qF "$tmp/file/data" "$tmp/err" || fail "GREYHIDE_DATA_DIR is not named"

if [ "$(id -u)" -ne 0 ]; then  # root writes anywhere
    mkdir "$tmp/readonly"
    chmod a-w "$tmp/readonly"
    expect_refused "$tmp/readonly" "a read-only folder"
fi
echo "unusable_data_dir: ok"
