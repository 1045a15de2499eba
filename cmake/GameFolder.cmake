# The game executable and the folder `make run` starts it from.
add_executable(delvaron ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(delvaron PRIVATE delvaron_lib delvaron_default_puzzles)
set_target_properties(delvaron PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GAME_DIR})

# The generated art and sound (tools/artgen) and the puzzle file (tools/puzzletool)
# are part of every build of the game.
add_dependencies(delvaron game_data game_puzzles)
