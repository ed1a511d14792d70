#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -eu
packages=(
    cmake ninja-build g++ pkg-config make
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libebur128-dev
    libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libfontconfig1-dev fonts-dejavu-core fonts-noto-core fonts-noto-cjk
    python3
    clang-14 libclang-rt-14-dev desktop-file-utils appstream debootstrap valgrind file dpkg-dev
)
exec "$(dirname "$0")/install_packages.sh" "${packages[@]}"
