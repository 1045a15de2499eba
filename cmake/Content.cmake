# The shipped puzzles: content/puzzles.txt is their only source. The build proves
# every par and writes the default "puzzles.dat"; the same bytes are compiled into
# the game as the set it falls back on. The game folder gets its own copy only
# when it has none, so a rebuild never touches a player's progress.
set(CONTENT_TEXT ${CMAKE_SOURCE_DIR}/content/puzzles.txt)
set(CONTENT_DAT ${CMAKE_BINARY_DIR}/content/puzzles.dat)
set(DEFAULT_PUZZLES_CPP ${CMAKE_BINARY_DIR}/content/default_puzzles.cpp)

if(DELVARON_HOST_BUILD)
  # A cross build takes the host's proven set; tools/cross/same_pixels.sh holds
  # this build's puzzletool to the same bytes.
  set(CONTENT_COMMAND ${CMAKE_COMMAND} -E copy ${DELVARON_HOST_BUILD}/content/puzzles.dat ${CONTENT_DAT})
  set(CONTENT_DEPENDS ${DELVARON_HOST_BUILD}/content/puzzles.dat)
else()
  set(CONTENT_COMMAND puzzletool build ${CONTENT_TEXT} ${CONTENT_DAT})
  set(CONTENT_DEPENDS puzzletool ${CONTENT_TEXT})
endif()
add_custom_command(OUTPUT ${CONTENT_DAT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/content
  COMMAND ${CONTENT_COMMAND}
  DEPENDS ${CONTENT_DEPENDS}
  COMMENT "Building and proving the puzzle set"
  VERBATIM)

add_custom_command(OUTPUT ${DEFAULT_PUZZLES_CPP}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CONTENT_DAT} -DOUTPUT=${DEFAULT_PUZZLES_CPP}
          -DSYMBOL=defaultPuzzleFile -DHEADER=collection/default_puzzles.h
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
  DEPENDS ${CONTENT_DAT} ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
  VERBATIM)

add_library(delvaron_default_puzzles STATIC ${DEFAULT_PUZZLES_CPP})
target_include_directories(delvaron_default_puzzles PUBLIC ${CMAKE_SOURCE_DIR}/src)

add_custom_target(game_puzzles
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CONTENT_DAT} -DTARGET=${GAME_DIR}/puzzles.dat
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyIfAbsent.cmake
  DEPENDS ${CONTENT_DAT}
  VERBATIM)
