# The game executable and the folder `make run` starts it from.
# The window's icon, artgen's 64x64 one, is built into the executable.
set(WINDOW_ICON_SOURCE ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(OUTPUT ${WINDOW_ICON_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DIN=${ICON_DIR}/delvaron-64.png -DOUT=${WINDOW_ICON_SOURCE} -DNAME=windowIconPng
    -P ${CMAKE_SOURCE_DIR}/cmake/EmbedBytes.cmake
  DEPENDS ${CMAKE_BINARY_DIR}/tools/artgen/game_data.stamp ${CMAKE_SOURCE_DIR}/cmake/EmbedBytes.cmake
  COMMENT "Building the window icon into the game"
  VERBATIM)
add_executable(delvaron ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${WINDOW_ICON_SOURCE})
target_link_libraries(delvaron PRIVATE delvaron_lib delvaron_default_puzzles)
set_target_properties(delvaron PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GAME_DIR})

# The generated art and sound (tools/artgen) and the puzzle file (tools/puzzletool)
# are part of every build of the game.
add_dependencies(delvaron game_data game_puzzles)
