# Every library's sources, listed once for the desktop and the web build alike. A file that
# exists in a desktop and a web form sits beside its twin and says which by its last word:
# *_desktop.cpp, *_web.cpp (the page in a browser) or *_node.cpp (the web build under Node).
# Each list below comes as a shared part (NAME_SOURCES) and the parts only one platform takes
# (NAME_DESKTOP_SOURCES, NAME_WEB_SOURCES, NAME_NODE_SOURCES).

# greyhide_sources(NAME FOLDER...): the .cpp files directly in each FOLDER, split by platform.
function(greyhide_sources name)
    set(patterns)
    foreach(folder IN LISTS ARGN)
        list(APPEND patterns "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    endforeach()
    file(GLOB all CONFIGURE_DEPENDS ${patterns})
    set(shared ${all})
    list(FILTER shared EXCLUDE REGEX "_(desktop|web|node)\\.cpp$")
    set(${name}_SOURCES ${shared} PARENT_SCOPE)
    foreach(platform desktop web node)
        string(TOUPPER ${platform} part)
        set(only ${all})
        list(FILTER only INCLUDE REGEX "_${platform}\\.cpp$")
        set(${name}_${part}_SOURCES ${only} PARENT_SCOPE)
    endforeach()
endfunction()

# The runtime below the hosts, and the headless host. Its desktop part is the data dir on the
# machine's files and the libcurl transfers; the page brings IndexedDB and fetch instead, and
# the programs run under Node the machine's files and no transfers.
greyhide_sources(GREYHIDE_PLATFORM platform/core platform/world platform/ui platform/services
    platform/automation platform/headless)
# The data dir on the machine's files serves the desktop and Node alike.
set(GREYHIDE_PLATFORM_FILES_STORAGE "${CMAKE_SOURCE_DIR}/platform/core/data_storage_desktop.cpp")

# The SDL host: window, drawing, fonts, sound, raw input. Its twins: where the fonts come from
# (fontconfig or a packed list), the frame's wait (a sleep or the browser's timer) and commands
# from outside (none, or the page's JavaScript).
greyhide_sources(GREYHIDE_SDL platform/sdl)

# The game, in its floors (tools/check_layers.py holds the order), and the program.
greyhide_sources(GREYHIDE_GAME state common ads frontend privacy play enemies autoplay scenes)
greyhide_sources(GREYHIDE_APP app)
