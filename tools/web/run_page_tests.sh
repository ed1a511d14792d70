#!/usr/bin/env bash
# The page's tests in headless Chromium (tools/web/page_tests.mjs, a player's way through the
# game, tools/web/page_start_tests.mjs, the site: loading, offline, messages, and
# tools/web/page_asyncify_tests.mjs, the waits that go through Asyncify; Node's own test runner
# and the system's browser, nothing downloaded), their screenshots, the page's console
# and the browser's log left in BUILD/page-tests/; ends on one "N passed, N failed" line.
#
#   tools/web/run_page_tests.sh BUILD      (BUILD holds site/, e.g. build/web)
set -u
build="$(cd "$1" && pwd)"
out="$build/page-tests"
results="$(mktemp)"
trap 'rm -f "$results"' EXIT
GREYHIDE_WEB_BUILD="$build" GREYHIDE_PAGE_TEST_OUT="$out" timeout 600 node --test --test-concurrency=1 \
    --test-reporter=spec --test-reporter-destination=stdout \
    --test-reporter=tap --test-reporter-destination="$results" \
    "$(dirname "$0")/page_tests.mjs" "$(dirname "$0")/page_start_tests.mjs" \
    "$(dirname "$0")/page_asyncify_tests.mjs"
status=$?
passed=$(sed -n 's/^# pass //p' "$results")
failed=$(sed -n 's/^# fail //p' "$results")
echo "page tests: ${passed:-0} passed, ${failed:-0} failed (screenshots in $out)"
[ "$status" -eq 0 ] && [ "${passed:-0}" -gt 0 ]
