# `make install`: the game, its art and sounds, the desktop entry, the icon in
# every size, the AppStream metainfo and the manual page, under
# CMAKE_INSTALL_PREFIX (DESTDIR honoured). The installed game finds its data
# from where its executable lies and keeps the player's progress in
# $XDG_DATA_HOME/delvaron, never here. A distribution's layout, such as
# /usr/games with /usr/share/games/delvaron:
#   -DCMAKE_INSTALL_BINDIR=games -DDELVARON_INSTALL_DATADIR=share/games/delvaron
include(GNUInstallDirs)
set(DELVARON_APP_ID org.delvaron.delvaron)
set(DELVARON_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/delvaron CACHE STRING
  "Where the game's images and sounds are installed, under the prefix or absolute")
set(DELVARON_SHARE ${DELVARON_INSTALL_DATADIR})

set(shareFull ${DELVARON_SHARE})
if(NOT IS_ABSOLUTE ${shareFull})
  set(shareFull ${CMAKE_INSTALL_PREFIX}/${shareFull})
endif()
file(RELATIVE_PATH shareFromBin ${CMAKE_INSTALL_FULL_BINDIR} ${shareFull})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/app/launcher.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS DELVARON_SHARE_FROM_BIN="${shareFromBin}")

install(TARGETS delvaron RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manual page names the folders of this layout; the desktop entry starts the
# game by its full path where that is not on every PATH (/usr/games is not).
set(DELVARON_SHARE_FULL ${shareFull})
set(DELVARON_BIN_FULL ${CMAKE_INSTALL_FULL_BINDIR})
set(DELVARON_EXEC delvaron)
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin")
  set(DELVARON_EXEC ${CMAKE_INSTALL_FULL_BINDIR}/delvaron)
endif()
configure_file(${CMAKE_SOURCE_DIR}/platform/desktop/delvaron.6 ${CMAKE_BINARY_DIR}/desktop/delvaron.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/platform/desktop/${DELVARON_APP_ID}.desktop
  ${CMAKE_BINARY_DIR}/desktop/${DELVARON_APP_ID}.desktop @ONLY)
# The data folder holds exactly what artgen made from the catalogue.
install(DIRECTORY ${GAME_DATA_DIR}/ DESTINATION ${DELVARON_SHARE})
install(FILES ${CMAKE_BINARY_DIR}/desktop/${DELVARON_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# AppStream screenshots are addresses on the web: the replay runner's pictures in
# docs/ are listed once the packager says where they are published.
set(DELVARON_SCREENSHOT_URL "" CACHE STRING
  "Where docs/screenshot-*.png are published, ending in /, for the AppStream screenshots; empty: none listed")
set(metainfo ${CMAKE_SOURCE_DIR}/platform/desktop/${DELVARON_APP_ID}.metainfo.xml)
if(DELVARON_SCREENSHOT_URL)
  file(READ ${metainfo} metainfoText)
  set(shots "  <screenshots>\n")
  set(kind " type=\"default\"")
  foreach(shot "menu;The puzzle menu" "path;A path being drawn" "sweep;Rows swept away" "welldone;A puzzle solved")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    string(APPEND shots "    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
      "      <image type=\"source\" width=\"320\" height=\"240\">${DELVARON_SCREENSHOT_URL}screenshot-${name}.png</image>\n"
      "    </screenshot>\n")
    set(kind "")
  endforeach()
  string(APPEND shots "  </screenshots>\n  <releases>")
  string(REPLACE "  <releases>" "${shots}" metainfoText "${metainfoText}")
  set(metainfo ${CMAKE_BINARY_DIR}/desktop/${DELVARON_APP_ID}.metainfo.xml)
  file(WRITE ${metainfo} "${metainfoText}")
endif()
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/desktop/delvaron.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/delvaron-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${DELVARON_APP_ID}.png)
endforeach()
