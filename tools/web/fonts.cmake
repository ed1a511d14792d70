# The page's fonts (there is no fontconfig in a browser): the faces tools/web/fonts.txt lists,
# those it marks cut down to the characters of the game's texts. The characters are gathered again
# from every file that can hold a text whenever one changes, and the packed faces are then
# proved, through the page's own font library, to draw each of them; a text no face draws
# fails the build. Included from web.cmake after greyhide_game and greyhide_sdl.

set(GREYHIDE_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
set(GREYHIDE_FONT_CHARACTERS "${CMAKE_BINARY_DIR}/font-characters")

# Every file a text the game shows can come from: the sources (text tables, privacy texts, the
# labels the screens are built with) and the content folder's text and data files.
file(GLOB_RECURSE GREYHIDE_TEXT_FILES CONFIGURE_DEPENDS
    app/*.cpp app/*.h state/*.cpp state/*.h common/*.cpp common/*.h ads/*.cpp ads/*.h
    frontend/*.cpp frontend/*.h privacy/*.cpp privacy/*.h play/*.cpp play/*.h
    enemies/*.cpp enemies/*.h autoplay/*.cpp autoplay/*.h scenes/*.cpp scenes/*.h
    platform/*.cpp platform/*.h content/*.txt content/*.json)

# Each language's own texts come from the game's tables through the font check, for the faces cut
# to one language.
add_custom_command(OUTPUT "${GREYHIDE_FONT_DIR}/fonts.txt" "${GREYHIDE_FONT_CHARACTERS}/all.txt"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${GREYHIDE_FONT_CHARACTERS}/texts"
    COMMAND greyhide_font_check --texts "${GREYHIDE_FONT_CHARACTERS}/texts"
    COMMAND "${CMAKE_SOURCE_DIR}/tools/web/gather_fonts.sh" "${CMAKE_SOURCE_DIR}/tools/web/fonts.txt"
        "${GREYHIDE_FONT_DIR}" "${GREYHIDE_FONT_CHARACTERS}" ${GREYHIDE_TEXT_FILES}
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/fonts.txt" "${CMAKE_SOURCE_DIR}/tools/web/gather_fonts.sh"
        "${CMAKE_SOURCE_DIR}/tools/web/text_characters.py" greyhide_font_check ${GREYHIDE_TEXT_FILES}
    COMMENT "Gathering the page's fonts for the characters of the game's texts")

add_executable(greyhide_font_check tools/web/font_coverage_check.cpp)
target_link_libraries(greyhide_font_check PRIVATE greyhide_game greyhide_sdl)
target_link_options(greyhide_font_check PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0)

add_custom_command(OUTPUT "${GREYHIDE_FONT_CHARACTERS}/covered"
    COMMAND greyhide_font_check "${GREYHIDE_FONT_DIR}/fonts.txt" "${GREYHIDE_FONT_CHARACTERS}/all.txt"
    COMMAND ${CMAKE_COMMAND} -E touch "${GREYHIDE_FONT_CHARACTERS}/covered"
    DEPENDS greyhide_font_check "${GREYHIDE_FONT_DIR}/fonts.txt" "${GREYHIDE_FONT_CHARACTERS}/all.txt"
    COMMENT "Checking that the page's fonts draw every character of the game's texts")
add_custom_target(greyhide_fonts DEPENDS "${GREYHIDE_FONT_DIR}/fonts.txt"
    "${GREYHIDE_FONT_CHARACTERS}/covered")
