#!/usr/bin/env bash
# Installs the Debian packages the web build needs (Emscripten, what builds the libraries under
# the game from their Debian sources, and the headless browser its tests use), when any is
# missing.
set -eu
packages=(
    emscripten binaryen clang-14 lld-14 llvm-14 nodejs
    cmake ninja-build make pkg-config dpkg-dev
    autoconf automake libtool file python3 tcl chromium
    nlohmann-json3-dev fonts-dejavu-core fonts-noto-core
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
fi
