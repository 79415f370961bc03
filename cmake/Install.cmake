# Installation in the usual Linux layout and the Debian package made from it:
#   bin/                         the game, Mendrel and the tools
#   share/korvane/data/          the demo game, packed (the game's default data)
#   share/applications/          the desktop entry
#   share/metainfo/              the AppStream file
#   share/icons/hicolor/         the icon, drawn by the demo generator, in the usual sizes
#   share/man/man1/              manual pages made from each program's own --help
#   share/doc/korvane/           the guide for script authors and the formats

include(GNUInstallDirs)

set(KORVANE_APP_ID org.korvane.Korvane)
set(KORVANE_PROGRAMS korvane mendrel korvane-pak korvane-script korvane-save korvane-view
  korvane-check)
# One line of what each program is, for the NAME section of its manual page.
set(KORVANE_MAN_korvane "play a Korvane visual novel")
set(KORVANE_MAN_mendrel "patch an installed Korvane game")
set(KORVANE_MAN_korvane-pak "create, list, extract and verify Korvane archives")
set(KORVANE_MAN_korvane-script "assemble, check and follow Korvane scripts")
set(KORVANE_MAN_korvane-save "show and check Korvane save files")
set(KORVANE_MAN_korvane-view "show a picture as the Korvane engine loads it")
set(KORVANE_MAN_korvane-check "check that a Korvane data folder holds every resource")

install(TARGETS ${KORVANE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES dist/${KORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${KORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES docs/authoring.md docs/script-format.md docs/command-line.md docs/input-script.md
  docs/tools-pak-save.md docs/mendrel.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET demo_data)
  install(DIRECTORY ${KORVANE_DEMO_DIR}/data-packed/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvane/data)
endif()

if(TARGET korvane-demo)
  set(icon_dir ${CMAKE_BINARY_DIR}/icons)
  add_custom_command(OUTPUT ${icon_dir}/stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${icon_dir}
    COMMAND korvane-demo --icons ${icon_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${icon_dir}/stamp
    DEPENDS korvane-demo
    COMMENT "Drawing the application icon"
    VERBATIM)
  add_custom_target(icons ALL DEPENDS ${icon_dir}/stamp)
  install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
    FILES_MATCHING PATTERN "*.png")
endif()

find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages "")
  foreach(program ${KORVANE_PROGRAMS})
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/man_page.sh $<TARGET_FILE:${program}> ${program}
              ${KORVANE_MAN_${program}} ${CMAKE_INSTALL_FULL_DOCDIR} ${page}
      DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/man_page.sh
      COMMENT "Writing the manual page of ${program}"
      VERBATIM)
    list(APPEND man_pages ${page})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: no manual pages (scripts/setup.sh installs it)")
endif()

# Debian keeps a package's changelog and copyright beside its documents, compressed.
set(changelog ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/dist/changelog' > '${changelog}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: cpack --config build/<preset>/CPackConfig.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "Korvane developers")
set(CPACK_PACKAGE_CONTACT "Korvane developers <developers@korvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual novel engine with a demo story and authoring tools")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Section misc rather than games: the package holds the authors' tools beside the game, and
# all of them live in bin/ (korvane-script runs the korvane beside it).
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The four faces the game's font lookup asks fontconfig for (IPA Gothic, PGothic, Mincho,
# PMincho); the libraries come from the binaries themselves, but for FFmpeg's, which the game
# opens when a movie plays: the packages holding the files it opens are added when the package
# is made (cmake/DebianDlopenDepends.cmake).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_KORVANE_DLOPEN_LIBRARIES "")
foreach(module libavutil libswresample libswscale libavcodec libavformat)
  # The soname the game opens: the major version of the headers it is built against.
  string(REGEX MATCH "^[0-9]+" major "${FFMPEG_${module}_VERSION}")
  find_library(runtime NAMES ${module}.so.${major} HINTS ${FFMPEG_LIBRARY_DIRS} NO_CACHE)
  if(NOT major OR NOT runtime)
    message(FATAL_ERROR "${module}.so.${major} not found beside FFmpeg's development files")
  endif()
  list(APPEND CPACK_KORVANE_DLOPEN_LIBRARIES ${runtime})
  unset(runtime)
endforeach()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/DebianDlopenDepends.cmake)
# The long description; CPack indents each line and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Korvane plays visual novels: pictures, music, voices and text, with
choices that lead the story down different routes. It comes with the demo
story Two Lighthouses, played when the game is started without a data folder.

For script authors: korvane-script assembles, checks and follows scripts,
korvane-pak packs a game's data, korvane-check finds what a game misses,
korvane-save and korvane-view show saves and pictures; mendrel patches an
installed game. The guide for authors is in /usr/share/doc/korvane.]=])
include(CPack)
