# The browser version of the program, assembled in <build>/site: our own index.html (Debian's
# emscripten crashes in its HTML minifier, so the link writes only .js and .wasm), the program,
# and one data package with the resources, the compiled tables and the cut-down font. Each file
# also goes out gzipped, as served (scripts/web-serve).

set(TORCHFALL_SITE ${CMAKE_BINARY_DIR}/site)
set(TORCHFALL_WEB_SOURCES ${PROJECT_SOURCE_DIR}/web)
file(MAKE_DIRECTORY ${TORCHFALL_SITE})
find_program(TORCHFALL_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# The page reaches emscripten's file system (to mount the saves' IndexedDB) and SDL 2.26's audio
# code uses two JavaScript helpers the link only keeps when named (web/link-functions.json).
set_target_properties(torchfall PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TORCHFALL_SITE})
target_link_options(
  torchfall PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"ENV\",\"addRunDependency\",\"removeRunDependency\"]"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TORCHFALL_WEB_SOURCES}/link-functions.json)
set_property(TARGET torchfall APPEND PROPERTY LINK_DEPENDS ${TORCHFALL_WEB_SOURCES}/link-functions.json)

# The font, cut down to what the texts use; the build stops if a text needs a missing glyph.
set(TORCHFALL_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(TORCHFALL_WEB_FONT ${CMAKE_BINARY_DIR}/web-fonts/wqy-microhei.ttf)
file(GLOB_RECURSE TORCHFALL_TEXT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json
     ${PROJECT_SOURCE_DIR}/assets/*.txt ${PROJECT_SOURCE_DIR}/data/tables/*.tsv ${PROJECT_SOURCE_DIR}/src/*.cpp
     ${PROJECT_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${TORCHFALL_WEB_FONT}
  COMMAND ${TORCHFALL_SYSTEM_PYTHON} ${TORCHFALL_WEB_SOURCES}/font_subset.py ${TORCHFALL_FONT_SOURCE}
          ${TORCHFALL_WEB_FONT} ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/data/tables ${PROJECT_SOURCE_DIR}/src
  DEPENDS ${TORCHFALL_WEB_SOURCES}/font_subset.py ${TORCHFALL_TEXT_FILES}
  COMMENT "Cutting the font down to the game's characters"
  VERBATIM)

# The data package is made on every build (a second or so): it follows whatever the asset and
# table rules wrote.
add_custom_target(
  torchfall_web_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TORCHFALL_WEB_SOURCES}/index.html ${TORCHFALL_SITE}/index.html
  COMMAND ${TORCHFALL_SYSTEM_PYTHON} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${TORCHFALL_SITE}/torchfall.data
          --preload ${CMAKE_BINARY_DIR}/share/torchfall@/share/torchfall ${CMAKE_BINARY_DIR}/web-fonts@/fonts
          --js-output=${TORCHFALL_SITE}/torchfall.data.js --no-node
  COMMAND ${TORCHFALL_SYSTEM_PYTHON} ${TORCHFALL_WEB_SOURCES}/gzip_site.py ${TORCHFALL_SITE}
  DEPENDS ${TORCHFALL_WEB_FONT} ${TORCHFALL_WEB_SOURCES}/index.html ${TORCHFALL_WEB_SOURCES}/gzip_site.py
  COMMENT "Assembling the page in ${TORCHFALL_SITE}"
  VERBATIM)
add_dependencies(torchfall_web_site torchfall)
