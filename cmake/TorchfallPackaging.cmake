# Installing and packaging. The programs go to bin/ and their resources to share/torchfall/,
# where the programs look for them relative to their own location (engine/assets/paths.cpp),
# so a tree installed under any prefix runs as the build tree does. The resources also carry
# the Chinese font, copied from its Debian package, so text shows without fontconfig.
include(GNUInstallDirs)

# The programs find ../share/torchfall from their own folder: other layouts would install a
# game that cannot find its resources.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_DATAROOTDIR STREQUAL "share")
  message(FATAL_ERROR "CMAKE_INSTALL_BINDIR is '${CMAKE_INSTALL_BINDIR}' and CMAKE_INSTALL_DATAROOTDIR "
                      "'${CMAKE_INSTALL_DATAROOTDIR}': the programs look for their resources in "
                      "../share/torchfall beside themselves, so these must stay 'bin' and 'share'")
endif()

# ---- The Chinese font, copied into the built resources (never committed) ----
option(TORCHFALL_BUNDLE_FONT "Copy the Chinese font of fonts-wqy-microhei into the resources" ON)
set(TORCHFALL_FONT_FILE "" CACHE FILEPATH "The wqy-microhei font file (found through dpkg when empty)")
set(TORCHFALL_FONT_LICENSE_FILE "" CACHE FILEPATH "The font's licence text (found through dpkg when empty)")
set(TORCHFALL_FONT_PACKAGE fonts-wqy-microhei)

if(TORCHFALL_BUNDLE_FONT)
  if(NOT TORCHFALL_FONT_FILE OR NOT TORCHFALL_FONT_LICENSE_FILE)
    find_program(TORCHFALL_DPKG dpkg)
    set(font_listing "")
    if(TORCHFALL_DPKG)
      execute_process(COMMAND ${TORCHFALL_DPKG} -L ${TORCHFALL_FONT_PACKAGE} OUTPUT_VARIABLE font_listing
                      RESULT_VARIABLE font_listing_status ERROR_QUIET)
      if(NOT font_listing_status EQUAL 0)
        set(font_listing "")
      endif()
    endif()
    string(REGEX MATCH "[^\n]*/wqy-microhei\\.ttc" font_found "${font_listing}")
    string(REGEX MATCH "[^\n]*/doc/${TORCHFALL_FONT_PACKAGE}/copyright" licence_found "${font_listing}")
    if(NOT TORCHFALL_FONT_FILE AND font_found AND EXISTS "${font_found}")
      set(TORCHFALL_FONT_FILE "${font_found}" CACHE FILEPATH "The wqy-microhei font file" FORCE)
    endif()
    if(NOT TORCHFALL_FONT_LICENSE_FILE AND licence_found AND EXISTS "${licence_found}")
      set(TORCHFALL_FONT_LICENSE_FILE "${licence_found}" CACHE FILEPATH "The font's licence text" FORCE)
    endif()
  endif()
  foreach(needed TORCHFALL_FONT_FILE TORCHFALL_FONT_LICENSE_FILE)
    if(NOT ${needed} OR NOT EXISTS "${${needed}}")
      message(FATAL_ERROR "${needed} is '${${needed}}': the Chinese font and its licence come from the "
                          "Debian package ${TORCHFALL_FONT_PACKAGE} (scripts/setup installs it), "
                          "found with dpkg -L ${TORCHFALL_FONT_PACKAGE}. Install it, give "
                          "-D${needed}=PATH, or build with -DTORCHFALL_BUNDLE_FONT=OFF (the game then "
                          "asks fontconfig for its font)")
    endif()
  endforeach()

  # Beside the other resources, so cmake --install carries it with them (assets/CMakeLists.txt).
  set(font_dir ${CMAKE_BINARY_DIR}/share/torchfall/assets/Font)
  add_custom_command(
    OUTPUT ${font_dir}/wqy-microhei.ttc ${font_dir}/wqy-microhei.copyright
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TORCHFALL_FONT_FILE} ${font_dir}/wqy-microhei.ttc
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TORCHFALL_FONT_LICENSE_FILE} ${font_dir}/wqy-microhei.copyright
    DEPENDS ${TORCHFALL_FONT_FILE} ${TORCHFALL_FONT_LICENSE_FILE}
    COMMENT "Copying the Chinese font from ${TORCHFALL_FONT_PACKAGE}"
    VERBATIM)
  add_custom_target(torchfall_font ALL DEPENDS ${font_dir}/wqy-microhei.ttc ${font_dir}/wqy-microhei.copyright)
endif()

# ---- Programs ----
install(TARGETS torchfall torchfall-tables RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# ---- Desktop integration: launcher, AppStream data, icons, man pages ----
set(TORCHFALL_APP_ID org.torchfall.Torchfall)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${TORCHFALL_APP_ID}.metainfo.xml
               ${packaging_out}/${TORCHFALL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${TORCHFALL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${TORCHFALL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The pages go in gzipped, as Debian's policy asks; -n leaves out the name and the time, so the
# same page gives the same bytes on every build.
find_program(TORCHFALL_GZIP gzip REQUIRED)
set(man_outputs)
foreach(page torchfall.6 torchfall-tables.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${packaging_out}/man/${page} @ONLY)
  string(REGEX MATCH "[0-9]+$" section ${page})
  set(gzipped ${packaging_out}/man/${page}.gz)
  add_custom_command(
    OUTPUT ${gzipped}
    COMMAND ${TORCHFALL_GZIP} -9nkf ${packaging_out}/man/${page}
    DEPENDS ${packaging_out}/man/${page}
    COMMENT "Man page ${page}.gz"
    VERBATIM)
  list(APPEND man_outputs ${gzipped})
  install(FILES ${gzipped} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(torchfall_man ALL DEPENDS ${man_outputs})

# The icon is drawn once as SVG from the game's own pictures and rendered to every size the
# desktops ask for.
set(TORCHFALL_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/icons/torchfall.svg)
set(TORCHFALL_ICON_SIZES 16 24 32 48 64 128 256 512)
install(FILES ${TORCHFALL_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(TORCHFALL_RSVG_CONVERT rsvg-convert)
if(TORCHFALL_RSVG_CONVERT)
  set(icon_outputs)
  foreach(size IN LISTS TORCHFALL_ICON_SIZES)
    set(icon ${packaging_out}/icons/hicolor/${size}x${size}/apps/torchfall.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/hicolor/${size}x${size}/apps
      COMMAND ${TORCHFALL_RSVG_CONVERT} --width ${size} --height ${size} --output ${icon} ${TORCHFALL_ICON_SVG}
      DEPENDS ${TORCHFALL_ICON_SVG}
      COMMENT "Icon ${size}x${size}"
      VERBATIM)
    list(APPEND icon_outputs ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(torchfall_icons ALL DEPENDS ${icon_outputs})
else()
  message(WARNING "rsvg-convert (Debian package librsvg2-bin) is missing: the PNG icons are not made, "
                  "only the scalable one is installed")
endif()

# ---- The DEB: cpack -G DEB in a build configured with -DCMAKE_INSTALL_PREFIX=/usr ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torchfall)
set(CPACK_PACKAGE_VENDOR "The Torchfall team")
set(CPACK_PACKAGE_CONTACT "The Torchfall team <team@torchfall.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based roguelike on a board of seven falling columns")
set(CPACK_PACKAGE_INSTALL_DIRECTORY torchfall)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The first line of the package's description is the summary; this is the text under it.
set(CPACK_PACKAGE_DESCRIPTION
    "Enemies, bosses, weapons and props fall down seven columns; a fire burns down each round and lights the lower rows. There is no victory, only the score you reach. Includes the table tool torchfall-tables.")
# The libraries the programs link come from dpkg-shlibdeps; SDL_mixer and libzip are opened
# only when first needed (dlopen), so shlibdeps cannot see them and they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libzip4")
include(CPack)
