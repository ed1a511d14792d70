#!/usr/bin/env bash
# The page's core tests (tools/web/page_engine_tests.mjs) in Firefox ESR and in WebKitGTK, each
# under its own X server; screenshots and logs in BUILD/page-tests/ENGINE/. Ends on one line per
# engine and fails if either does.
#
#   tools/web/run_engine_tests.sh BUILD      (BUILD holds site/, e.g. build/web)
set -u
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
failed=0
for engine in firefox webkit; do
    if GREYHIDE_ENGINE=$engine GREYHIDE_WEB_BUILD="$build" timeout 300 \
        xvfb-run -a -s "-screen 0 1600x1000x24" \
        node --experimental-websocket --no-warnings --test --test-reporter=spec \
        "$here/page_engine_tests.mjs"; then
        echo "page tests in $engine: passed"
    else
        echo "page tests in $engine: FAILED (see ${GREYHIDE_PAGE_TEST_OUT:-$build/page-tests}/$engine)"
        failed=1
    fi
done
exit "$failed"
