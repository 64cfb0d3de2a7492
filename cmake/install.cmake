# The install tree and the Debian package.
#
#   <prefix>/lib/tarnwick/bin/      tarnwick, tarnwick-lobby, tarnwick-server, tarnwick-bot
#   <prefix>/lib/tarnwick/common/   music/ and plimsk/, read from <bin>/../common
#   <prefix>/lib/tarnwick/plugins/  tarnwick-web-panes.so, the client's web engine,
#                                   opened from <bin>/../plugins on the first page
#   <prefix>/bin/                   links to the four programs
#   <prefix>/share/applications/    tarnwick.desktop (starts the game hall)
#   <prefix>/share/icons/hicolor/   <N>x<N>/apps/tarnwick.png
#
# The programs keep their own folder with the sounds beside it, as in the
# build tree; the links put them on the PATH, and each program finds its
# folder through /proc/self/exe, which names the real file behind a link.

set(TW_INSTALL_HOME lib/tarnwick)
set(TW_PROGRAMS tarnwick tarnwick-lobby tarnwick-server tarnwick-bot)

foreach(program IN LISTS TW_PROGRAMS)
  if(NOT TARGET ${program})
    continue()
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${TW_INSTALL_HOME}/bin)
  # Relative, so that the links hold wherever the tree is unpacked.
  set(link ${CMAKE_BINARY_DIR}/install-links/${program})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
  file(CREATE_LINK ../${TW_INSTALL_HOME}/bin/${program} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION bin)
endforeach()

if(TARGET tarnwick-web-panes)
  install(TARGETS tarnwick-web-panes LIBRARY DESTINATION ${TW_INSTALL_HOME}/plugins)
endif()

if(TARGET tw_sounds)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/common/music ${CMAKE_BINARY_DIR}/common/plimsk
          DESTINATION ${TW_INSTALL_HOME}/common)
endif()

if(TARGET tw_icon)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION share/icons
          FILES_MATCHING PATTERN "*.png")
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnwick.desktop DESTINATION share/applications)
endif()

# The layout above, checked in a scratch prefix: cmake --install of this very
# build, then the files and a program started from the install tree.
# It counts only where enable_testing() was called (builds with tests).
if(TARGET tarnwick AND TARGET tw_icon)
  add_test(NAME install_layout
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/install_layout.sh ${CMAKE_BINARY_DIR})
endif()

# cpack -G DEB: one package with the client, the game hall, the table
# server and the bot program. dpkg-shlibdeps finds the libraries the programs and the web engine
# module link (Qt WebEngine is the module's); the rest is
# what they load at run time: the SQLite driver of Qt SQL (the server's
# accounts), the web engine's helper process (the client's web panes) and a
# font with the table's Chinese texts. Qt's platform, multimedia and SVG
# plugins come with the libraries dpkg-shlibdeps names.
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_CONTACT "Tarnwick maintainers <maintainers@users.noreply.c-seed-3d927684.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-player landlord card game: table client, game hall and table server")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Tarnwick is the table client of a three-player landlord card game. The package\n"
       "holds the client (tarnwick), the game hall that seats the user and starts the\n"
       "client (tarnwick-lobby), a table server with bots (tarnwick-server) to play\n"
       "against on one machine, and the bot alone as a program that answers JSON\n"
       "requests line by line (tarnwick-bot).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6webenginecore6-bin, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_GENERATOR DEB)
include(CPack)
