# The game executable and the folder `make run` starts it from.
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/shell/entry/game_main.cpp)
  return() # the game's main sequence has not landed yet
endif()
add_executable(delvaron ${CMAKE_SOURCE_DIR}/src/shell/entry/main.cpp)
target_link_libraries(delvaron PRIVATE delvaron_lib)
if(TARGET delvaron_default_puzzles)
  target_link_libraries(delvaron PRIVATE delvaron_default_puzzles)
endif()
set_target_properties(delvaron PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GAME_DIR})

# The generated art and sound (tools/artgen) and the puzzle file (tools/puzzletool)
# are part of every build of the game.
foreach(t game_data game_puzzles)
  if(TARGET ${t})
    add_dependencies(delvaron ${t})
  endif()
endforeach()
