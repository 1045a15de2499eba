# Builds that take the generated art and puzzle set from a host build of the
# same tree (the browser's, the ARM cross builds'): DELVARON_HOST_BUILD names
# it, and must hold a built game. Without it, DELVARON_HOST_BUILD stays empty.
#   delvaron_host_build([REQUIRED])
function(delvaron_host_build)
  set(DELVARON_HOST_BUILD "" CACHE PATH "Host build tree of the same sources, for the game data and the comparisons")
  if(NOT DELVARON_HOST_BUILD AND NOT ARGV0 STREQUAL "REQUIRED")
    return()
  endif()
  foreach(built game/data/splash.png content/puzzles.dat content/default_puzzles.cpp)
    if(NOT EXISTS "${DELVARON_HOST_BUILD}/${built}")
      message(FATAL_ERROR "DELVARON_HOST_BUILD '${DELVARON_HOST_BUILD}' holds no built game (make build first)")
    endif()
  endforeach()
endfunction()
