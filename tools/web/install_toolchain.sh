#!/usr/bin/env bash
# Installs the Debian packages the web build needs (Emscripten, what builds the libraries under
# the game from their Debian sources, the fonts packed with the page and the tool that cuts the
# CJK ones down, and the headless browser its tests use), when any is missing.
set -eu
packages=(
    emscripten binaryen clang-14 lld-14 llvm-14 nodejs
    cmake ninja-build make pkg-config dpkg-dev
    autoconf automake libtool file python3 tcl chromium
    nlohmann-json3-dev fonts-dejavu-core fonts-noto-core fonts-noto-cjk libharfbuzz-bin
    librsvg2-bin nginx libnginx-mod-http-brotli-static
)
exec "$(dirname "$0")/../install_packages.sh" "${packages[@]}"
