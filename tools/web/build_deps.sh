#!/usr/bin/env bash
# Builds the libraries under the web build from their Debian source packages with Emscripten,
# into build/web-deps/prefix. Each library is built once; a later run reuses it.
#
#   tools/web/build_deps.sh [library...]     (all of them when none is named)
set -eu
shopt -s inherit_errexit
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/web/env.sh"
cache="$root/build/web-deps"
src="$cache/src"
prefix="$cache/prefix"
jobs="${GREYHIDE_WEB_JOBS:-8}"
mkdir -p "$src" "$prefix/lib/pkgconfig" "$prefix/include" "$cache/stamps"

# pkg-config must see only what is built here, never the desktop's libraries.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH=""
export EM_PKG_CONFIG_PATH="$PKG_CONFIG_LIBDIR"
export CFLAGS="-O2"
export CXXFLAGS="-O2"

# Source lines for the same archive the binary packages come from (its main suites: the
# security archive keeps no sources that this machine can reach).
add_source_lines() {
    local list=/etc/apt/sources.list.d/greyhide-web-src.sources
    [ -f "$list" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Debian source lines are missing; run this script as root once." >&2
        exit 1
    fi
    local from=/etc/apt/sources.list.d/debian.sources
    if [ -f "$from" ]; then
        awk 'BEGIN { RS = ""; ORS = "\n\n" } !/-security/ { sub(/Types: deb\n/, "Types: deb-src\n"); print }' \
            "$from" >"$list"
    else
        # A one-line sources.list: the same mirror and suites, as deb822.
        awk '$1 == "deb" && $3 !~ /-security/ { print "Types: deb-src\nURIs: " $2 "\nSuites: " $3 "\nComponents: main\n" }' \
            /etc/apt/sources.list >"$list"
    fi
    apt-get update -qq
}

# Unpacks a Debian source package under $src once; prints the unpacked folder.
fetch() {
    local package="$1"
    local dir
    dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n1)"
    if [ -z "$dir" ]; then
        (cd "$src" && apt-get source -qq -o APT::Sandbox::User=root --download-only "$package" >&2 &&
            dpkg-source --no-check -x "$(ls -t ./"$package"_*.dsc | head -n1)" >&2)
        dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n1)"
    fi
    [ -n "$dir" ] || { echo "Could not unpack the source of $package" >&2; exit 1; }
    echo "$dir"
}

# Runs the build of one library unless its stamp says it is already in the prefix.
build() {
    local name="$1"
    local stamp="$cache/stamps/$name"
    [ -f "$stamp" ] && return 0
    echo "== $name" >&2
    "build_$name"
    touch "$stamp"
}

cmake_build() {
    local dir="$1"
    shift
    emcmake cmake -S "$dir" -B "$dir/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$dir/web-build" -j "$jobs" >/dev/null
    cmake --install "$dir/web-build" >/dev/null
}

configure_build() {
    local dir="$1"
    shift
    (cd "$dir" && emconfigure ./configure --prefix="$prefix" --disable-shared --enable-static \
        --host=wasm32-unknown-emscripten "$@" >/dev/null &&
        emmake make -j "$jobs" >/dev/null && emmake make install >/dev/null 2>&1)
}

build_zlib() {
    local dir
    dir="$(fetch zlib)"
    (cd "$dir" && emconfigure ./configure --prefix="$prefix" --static >/dev/null &&
        emmake make -j "$jobs" libz.a >/dev/null && emmake make install >/dev/null 2>&1)
}

build_libpng() {
    local dir
    dir="$(fetch libpng1.6)"
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
        configure_build "$dir" --disable-hardware-optimizations --without-binconfigs
}

# The amalgamation is made with the desktop's compiler and tclsh, as the source's own tools
# run on this machine; only the result is compiled for the web. No extensions loaded from
# files and no threads: the page has one.
build_sqlite() {
    local dir
    dir="$(fetch sqlite3)"
    mkdir -p "$dir/amalgamation"
    (cd "$dir/amalgamation" && CFLAGS="" ../configure --disable-tcl >/dev/null &&
        make -j "$jobs" sqlite3.c >/dev/null &&
        emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
            -c sqlite3.c -o sqlite3.o &&
        emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
        cp sqlite3.h sqlite3ext.h "$prefix/include/")
}

build_freetype() {
    local dir
    dir="$(fetch freetype)"
    cmake_build "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
    local dir
    dir="$(fetch harfbuzz)"
    cmake_build "$dir" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
        -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
}

# SDL's Emscripten back ends: a canvas, WebGL, Web Audio, browser events; no threads.
build_sdl() {
    local dir
    dir="$(fetch libsdl2)"
    cmake_build "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
        -DSDL_THREADS=OFF
}

# PNG and JPEG through the built-in stb decoder, SVG through the built-in one; nothing else.
build_sdl_image() {
    local dir
    dir="$(fetch libsdl2-image)"
    cmake_build "$dir" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
        -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

build_sdl_ttf() {
    local dir
    dir="$(fetch libsdl2-ttf)"
    cmake_build "$dir" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON
}

# The game's sounds are made as WAV in memory; no other format is needed.
build_sdl_mixer() {
    local dir
    dir="$(fetch libsdl2-mixer)"
    cmake_build "$dir" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
}

# The header-only JSON library needs no build; the desktop package's headers serve as they are.
build_json() {
    cp -r /usr/include/nlohmann "$prefix/include/"
}

add_source_lines
libraries=(zlib json libpng sqlite freetype harfbuzz sdl sdl_image sdl_ttf sdl_mixer)
[ $# -gt 0 ] && libraries=("$@")
for library in "${libraries[@]}"; do
    build "$library"
done
