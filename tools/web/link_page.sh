#!/usr/bin/env bash
# Runs the page's link without Binaryen's warning for each name of the Asyncify remove-list
# that the linked wasm does not hold: the list names every function of the libraries under the
# game, and the linker drops the many that nothing calls. Every other line is kept.
#
#   tools/web/link_page.sh LINK-COMMAND...
exec 3>&1
"$@" 2>&1 1>&3 3>&- |
    { grep -v -e 'Asyncify removelist contained a non-existing function name' \
          -e 'Asyncify removelist contained a non-matching pattern' >&2 || true; }
exit "${PIPESTATUS[0]}"
