# Sourced by the web build scripts. Debian's emscripten finds its JavaScript helpers (acorn)
# among Debian's node modules, which a Node not built by Debian does not search by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
