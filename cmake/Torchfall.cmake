# Shared build rules: every library, program and test of ours goes through these helpers so
# that warnings, sanitizers and output folders are the same everywhere.

set(TORCHFALL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(TORCHFALL_WERROR)
  list(APPEND TORCHFALL_WARNINGS -Werror)
endif()

if(TORCHFALL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every test runs without a display or sound device, with leaks inside system libraries
# (driver and font caches) suppressed.
set(TORCHFALL_TEST_ENVIRONMENT
    "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TORCHFALL_SOURCE_DIR=${PROJECT_SOURCE_DIR};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/sanitizers/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# Applies our warnings to one of our own targets (never to third-party code).
function(torchfall_warnings target)
  target_compile_options(${target} PRIVATE ${TORCHFALL_WARNINGS})
endfunction()

# torchfall_library(NAME SOURCES ... DEPS ...): a static library whose headers are reached
# from src/ ("engine/scene/game_object.h").
function(torchfall_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  torchfall_warnings(${name})
endfunction()

# torchfall_test(NAME LABEL unit|e2e SOURCES ... DEPS ...): one GoogleTest program, its cases
# registered with CTest under the given label. Its main() (tests/support/test_main.cpp) sets
# the test environment itself: CTest's ENVIRONMENT property loses every entry but the first on
# its way through test discovery.
function(torchfall_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TORCHFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  torchfall_warnings(${name})
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt, so a new
# module only needs its own file.
function(torchfall_add_subdirectories)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
