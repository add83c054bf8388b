# The browser build (the `web` preset, emscripten's toolchain). The libraries come from
# scripts/web-deps, built from Debian's sources into TORCHFALL_WEB_DEPS, and are linked by full
# path under the names the native build gets from pkg-config: emscripten's own ports
# (-sUSE_SDL=2, or -lSDL2_mixer, which quietly asks for that port) would download them.

set(TORCHFALL_WEB_DEPS "$ENV{TORCHFALL_WEB_DEPS}" CACHE PATH "Prefix of the libraries scripts/web-deps built")
if(NOT TORCHFALL_WEB_DEPS OR NOT EXISTS "${TORCHFALL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The web build needs the libraries scripts/web-deps builds; TORCHFALL_WEB_DEPS "
                      "(\"${TORCHFALL_WEB_DEPS}\") holds no lib/libSDL2.a. Run scripts/web, which sets it.")
endif()
list(APPEND CMAKE_PREFIX_PATH "${TORCHFALL_WEB_DEPS}")
list(APPEND CMAKE_FIND_ROOT_PATH "${TORCHFALL_WEB_DEPS}")

set(TORCHFALL_WEB_COMPAT ${CMAKE_CURRENT_LIST_DIR}/web/compat)
# -sUSE_SDL=0 keeps emscripten's SDL 1 headers off the include path; -fexceptions: the game
# throws and catches (the default build aborts at the first throw). The compat header and
# <coroutine> shim stand in for what this libc++ lacks; clang 14 calls the coroutine types it
# finds there deprecated, which they are not to us.
add_compile_options(-sUSE_SDL=0 -fexceptions "SHELL:-include ${TORCHFALL_WEB_COMPAT}/toolchain_compat.h"
                    -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${TORCHFALL_WEB_COMPAT})
add_link_options(-sUSE_SDL=0 -fexceptions)

# name: imported target; libs: archives under lib/ (in link order); includes: under include/.
function(torchfall_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    set(path "${TORCHFALL_WEB_DEPS}/lib/${lib}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "${path} is missing: scripts/web-deps did not finish; run it again")
    endif()
    list(APPEND libs "${path}")
  endforeach()
  set(includes)
  foreach(include IN LISTS ARG_INCLUDES)
    list(APPEND includes "${TORCHFALL_WEB_DEPS}/include/${include}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libs};${ARG_DEPS}")
endfunction()

torchfall_web_library(PkgConfig::ZLIB LIBS libz.a INCLUDES .)
torchfall_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES SDL2 .)
torchfall_web_library(PkgConfig::LIBPNG LIBS libpng16.a INCLUDES libpng16 . DEPS PkgConfig::ZLIB)
torchfall_web_library(PkgConfig::SDL2_TTF LIBS libSDL2_ttf.a libharfbuzz.a libfreetype.a INCLUDES SDL2 . DEPS
                      PkgConfig::SDL2)
torchfall_web_library(PkgConfig::SDL2_IMAGE LIBS libSDL2_image.a INCLUDES SDL2 . DEPS PkgConfig::LIBPNG
                      PkgConfig::SDL2)
torchfall_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES SDL2 . DEPS PkgConfig::SDL2)
set(SDL2_MIXER_INCLUDE_DIRS "${TORCHFALL_WEB_DEPS}/include/SDL2")
torchfall_web_library(PkgConfig::LIBZIP LIBS libzip.a INCLUDES . DEPS PkgConfig::ZLIB)
# The browser has no fontconfig: the font is a file the page preloads.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)

# Host tools built for the browser (the table compiler) run at build time under node, through
# the cross-compiling emulator, and reach the build's real files through NODERAWFS.
function(torchfall_web_host_tool target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endfunction()

# Runs once the whole tree is read: settings for targets the subfolders made.
function(torchfall_web_finish)
  if(TARGET torchfall-tables)
    torchfall_web_host_tool(torchfall-tables)
  endif()
  if(TARGET torchfall)
    include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/WebProgram.cmake)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL torchfall_web_finish)
