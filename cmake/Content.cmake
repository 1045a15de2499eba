# The shipped puzzles: content/puzzles.txt is their only source. The build proves
# every par and writes the default "puzzles.dat"; the same bytes are compiled into
# the game as the set it falls back on. The game folder gets its own copy only
# when it has none, so a rebuild never touches a player's progress.
set(CONTENT_TEXT ${CMAKE_SOURCE_DIR}/content/puzzles.txt)
set(CONTENT_DAT ${CMAKE_BINARY_DIR}/content/puzzles.dat)
set(DEFAULT_PUZZLES_CPP ${CMAKE_BINARY_DIR}/content/default_puzzles.cpp)

if(DELVARON_HOST_BUILD)
  # A cross build takes the host's proven set; platform/arm/same_pixels.sh holds
  # this build's puzzletool to the same bytes.
  set(CONTENT_COMMAND ${CMAKE_COMMAND} -E copy ${DELVARON_HOST_BUILD}/content/puzzles.dat ${CONTENT_DAT})
  set(CONTENT_DEPENDS ${DELVARON_HOST_BUILD}/content/puzzles.dat)
else()
  # The target's name, not its file: a cross build puts the emulator in front.
  set(CONTENT_COMMAND puzzletool build ${CONTENT_TEXT} ${CONTENT_DAT})
  set(CONTENT_DEPENDS puzzletool ${CONTENT_TEXT})
endif()

# One command makes both files, and only the built-in set's library names them:
# a second target naming either would get a second copy of the rule, which the
# Makefile generator runs twice, at once, on the same output.
add_custom_command(OUTPUT ${CONTENT_DAT} ${DEFAULT_PUZZLES_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/content
  COMMAND ${CONTENT_COMMAND}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CONTENT_DAT} -DOUTPUT=${DEFAULT_PUZZLES_CPP}
          -DSYMBOL=defaultPuzzleFile -DHEADER=collection/default_puzzles.h
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
  DEPENDS ${CONTENT_DEPENDS} ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
  COMMENT "Building and proving the puzzle set"
  VERBATIM)

add_library(delvaron_default_puzzles STATIC ${DEFAULT_PUZZLES_CPP})
target_include_directories(delvaron_default_puzzles PUBLIC ${CMAKE_SOURCE_DIR}/src)

# Copies the proven set into the game folder once the library (and so the file) is made.
add_custom_target(game_puzzles
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CONTENT_DAT} -DTARGET=${GAME_DIR}/puzzles.dat
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyIfAbsent.cmake
  VERBATIM)
add_dependencies(game_puzzles delvaron_default_puzzles)
