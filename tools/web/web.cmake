# The web build: the runtime and the game compiled with Emscripten against the libraries
# tools/web/build_deps.sh builds into build/web-deps/prefix. The headless host runs under Node
# (build/web/greyhide.js --headless --script FILE) with the machine's files in reach.

set(GREYHIDE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "The libraries built for the web by tools/web/build_deps.sh")
if(NOT EXISTS "${GREYHIDE_WEB_DEPS}/lib/libsqlite3.a")
    message(FATAL_ERROR "No web libraries in ${GREYHIDE_WEB_DEPS}: run tools/web/build_deps.sh")
endif()

# Size-optimised (the preset's MinSizeRel): clang 14 crashes splitting some of the game's
# coroutines at -O2 and -O3.
if(NOT CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    message(WARNING "The web build is tested as MinSizeRel; clang 14 may crash at -O2/-O3")
endif()

# C++ exceptions are caught in the game (bad input, failed saves); Emscripten leaves them off.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -Wno-unused-const-variable)
add_link_options(-fexceptions)

set(GREYHIDE_CONTENT_DIR "${CMAKE_SOURCE_DIR}/content")

add_library(greyhide_web_deps INTERFACE)
target_include_directories(greyhide_web_deps SYSTEM INTERFACE "${GREYHIDE_WEB_DEPS}/include")
target_link_libraries(greyhide_web_deps INTERFACE "${GREYHIDE_WEB_DEPS}/lib/libsqlite3.a")

# The runtime, without the libcurl transfers and the data dir's storage: each program below
# brings its own.
add_library(greyhide_platform STATIC ${GREYHIDE_PLATFORM_SOURCES})
target_include_directories(greyhide_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(greyhide_platform PUBLIC
    GREYHIDE_CONTENT_DIR="${GREYHIDE_CONTENT_DIR}"
    GREYHIDE_VERSION="${PROJECT_VERSION}")
target_link_libraries(greyhide_platform PUBLIC greyhide_web_deps)

add_library(greyhide_game STATIC ${GREYHIDE_GAME_SOURCES})
target_link_libraries(greyhide_game PUBLIC greyhide_platform)

# Under Node the game reads and writes the machine's files directly (scripts, content, the
# data dir), and its exit status is the process's. The module is compiled synchronously: this
# Emscripten would otherwise hand a file path to Node's fetch, which takes only URLs.
# What the programs run under Node bring to the runtime: the machine's files, and no transfers.
set(GREYHIDE_NODE_RUNTIME_SOURCES ${GREYHIDE_PLATFORM_FILES_STORAGE} ${GREYHIDE_PLATFORM_NODE_SOURCES})
add_executable(greyhide ${GREYHIDE_APP_SOURCES} ${GREYHIDE_NODE_RUNTIME_SOURCES})
target_link_libraries(greyhide PRIVATE greyhide_game)
target_link_options(greyhide PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0
    "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/node_environment.js")
set_property(TARGET greyhide APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/platform/web/node_environment.js")

# The Node build as an executable file, for the scenario scripts.
set(GREYHIDE_NODE_SCRIPT "${CMAKE_BINARY_DIR}/greyhide.js")
configure_file(tools/web/greyhide-node.in "${CMAKE_BINARY_DIR}/greyhide-node" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

# The page: the SDL host drawing into a canvas, with the content and the fonts packed beside it
# (there is no fontconfig in a browser; tools/web/fonts.txt lists the faces). Emscripten makes
# greyhide-page.{js,wasm,data}; tools/web/package_page.mjs makes the site from them (site/: the
# page, its hashed files, manifest, icons, service worker). SDL_Delay yields to the browser
# through Asyncify, so the host's frame loop runs as it does on the desktop. The page's own SDL
# parts: fonts from a list, a frame wait that yields to the browser, commands from the page's
# JavaScript.
add_library(greyhide_sdl STATIC ${GREYHIDE_SDL_SOURCES} ${GREYHIDE_SDL_WEB_SOURCES})
target_include_directories(greyhide_sdl PUBLIC "${GREYHIDE_WEB_DEPS}/include/SDL2")
# No sounds are rendered at build time for the page: the game makes them at start.
target_compile_definitions(greyhide_sdl PUBLIC GREYHIDE_SOUND_DIR="")
target_link_libraries(greyhide_sdl PUBLIC greyhide_platform
    "${GREYHIDE_WEB_DEPS}/lib/libSDL2_ttf.a" "${GREYHIDE_WEB_DEPS}/lib/libharfbuzz.a"
    "${GREYHIDE_WEB_DEPS}/lib/libfreetype.a" "${GREYHIDE_WEB_DEPS}/lib/libSDL2_image.a"
    "${GREYHIDE_WEB_DEPS}/lib/libSDL2_mixer.a" "${GREYHIDE_WEB_DEPS}/lib/libSDL2.a")

include(tools/web/fonts.cmake)
target_sources(greyhide_font_check PRIVATE ${GREYHIDE_NODE_RUNTIME_SOURCES})

add_executable(greyhide_page ${GREYHIDE_APP_SOURCES})
# The data dir in IndexedDB, and transfers through the browser's fetch.
target_sources(greyhide_page PRIVATE ${GREYHIDE_PLATFORM_WEB_SOURCES})
set_target_properties(greyhide_page PROPERTIES OUTPUT_NAME "greyhide-page" SUFFIX ".js")
add_dependencies(greyhide_page greyhide_fonts)
set_property(TARGET greyhide_page PROPERTY RULE_LAUNCH_LINK "${CMAKE_SOURCE_DIR}/tools/web/link_page.sh")
# The packed folder is read at link time: new fonts make a new page.
set_property(TARGET greyhide_page APPEND PROPERTY LINK_DEPENDS "${GREYHIDE_FONT_DIR}/fonts.txt")
target_link_libraries(greyhide_page PRIVATE greyhide_game greyhide_sdl)
target_compile_definitions(greyhide_page PRIVATE GREYHIDE_HAS_SDL=1)
target_link_options(greyhide_page PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sEXIT_RUNTIME=1 -lidbfs.js -lGL
    # SDL's renderer asks for no WebGL extension, and enabling every one the browser has when
    # the context is made held the first frame back by 50 to 100 ms in software WebGL.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # Only what can be on the stack when the page waits is made able to unwind: link_page.sh
    # writes the list from a plain link of the same objects (a path relative to the build
    # folder: Emscripten reads a dot in a list's item as a space). tools/web/check_asyncify.sh
    # checks it.
    "-sASYNCIFY_ONLY=[\"@page_asyncify_only\"]"
    # The functions keep their mangled names while Binaryen reads the list: a demangled C++
    # name holds the commas, brackets and stars that Binaryen's list reads as separators and
    # wildcards (thousands of those make the pass take minutes).
    -Wl,--no-demangle
    # Binaryen's wasm-opt at its size level over the linked wasm, and once more after Asyncify's
    # pass, which this Emscripten runs last, so that its unwinding code is shrunk too.
    -Oz -sBINARYEN_EXTRA_PASSES=-Oz
    # What SDL's audio and timers call from JavaScript, which Emscripten's own SDL port
    # would have asked for (in a file: the names start with $).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/page_js_library.json"
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
    "--preload-file=${GREYHIDE_FONT_DIR}@/fonts" "--exclude-file=${GREYHIDE_FONT_DIR}/apart/*"
    "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/page_environment.js"
    "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/page_host.js"
    "--js-library=${CMAKE_SOURCE_DIR}/platform/web/page_host_library.js")
set_property(TARGET greyhide_page APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/platform/web/page_environment.js"
    "${CMAKE_SOURCE_DIR}/platform/web/page_host.js"
    "${CMAKE_SOURCE_DIR}/platform/web/page_host_library.js"
    "${CMAKE_SOURCE_DIR}/platform/web/page_js_library.json"
    "${CMAKE_SOURCE_DIR}/platform/web/page_asyncify.json"
    "${CMAKE_SOURCE_DIR}/tools/web/asyncify_only_list.py"
    "${CMAKE_SOURCE_DIR}/tools/web/link_page.sh")

# The site, made again whenever the game or the page around it changes.
find_program(GREYHIDE_NODE node REQUIRED)
set(GREYHIDE_SITE_SOURCES
    tools/web/package_page.mjs platform/web/page.html platform/web/page_loader.js
    platform/web/page_messages.js platform/web/page_worker.js packaging/org.greyhide.Greyhide.svg)
list(TRANSFORM GREYHIDE_SITE_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/site-files.json"
    COMMAND "${GREYHIDE_NODE}" "${CMAKE_SOURCE_DIR}/tools/web/package_page.mjs"
        "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/site"
    DEPENDS greyhide_page ${GREYHIDE_SITE_SOURCES}
    COMMENT "Making the page's site in ${CMAKE_BINARY_DIR}/site"
    VERBATIM)
add_custom_target(greyhide_site ALL DEPENDS "${CMAKE_BINARY_DIR}/site-files.json")
