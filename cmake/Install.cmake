# `make install`: the game, its art and sounds, the desktop entry, the icon in
# every size and the AppStream metainfo, under CMAKE_INSTALL_PREFIX (DESTDIR
# honoured). The installed game finds its data from where its executable lies
# and keeps the player's progress in $XDG_DATA_HOME/delvaron, never here.
include(GNUInstallDirs)
set(DELVARON_APP_ID org.delvaron.Delvaron)
set(DELVARON_SHARE ${CMAKE_INSTALL_DATADIR}/delvaron)

file(RELATIVE_PATH shareFromBin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${DELVARON_SHARE})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/shell/entry/launcher.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS DELVARON_SHARE_FROM_BIN="${shareFromBin}")

install(TARGETS delvaron RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${GAME_DATA_FILES} DESTINATION ${DELVARON_SHARE})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${DELVARON_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${DELVARON_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/delvaron-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${DELVARON_APP_ID}.png)
endforeach()
