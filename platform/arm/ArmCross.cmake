# What a cross build for ARM adds, against a host build of the same tree
# (DELVARON_HOST_BUILD; `make test-arm` names the Makefile's build/): the game
# folder takes the host's generated data and puzzle set, and the replays of both
# builds must agree to the pixel and the byte.
include(${CMAKE_SOURCE_DIR}/cmake/HostBuild.cmake)
delvaron_host_build()
if(NOT DELVARON_HOST_BUILD)
  return()
endif()

add_test(NAME SamePixels.HostAndArmReplaysAgree
  COMMAND sh ${CMAKE_SOURCE_DIR}/platform/arm/same_pixels.sh ${DELVARON_HOST_BUILD} ${CMAKE_BINARY_DIR}
          ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(SamePixels.HostAndArmReplaysAgree PROPERTIES TIMEOUT 1800)

if(DELVARON_ARM_ARCH STREQUAL "console")
  add_test(NAME Package.ConsoleCardHoldsTheStartScriptIconAndGameAndPlaysPuzzleOne
    COMMAND sh ${CMAKE_SOURCE_DIR}/platform/console/package_test.sh ${DELVARON_HOST_BUILD} ${CMAKE_BINARY_DIR}
            ${DELVARON_CONSOLE_TOOLCHAIN} ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(Package.ConsoleCardHoldsTheStartScriptIconAndGameAndPlaysPuzzleOne PROPERTIES TIMEOUT 600)
  add_test(NAME Keys.StockFirmwareButtonStatesPlayPuzzleOneAsTheHostDoes
    COMMAND sh ${CMAKE_SOURCE_DIR}/platform/console/keys_test.sh ${DELVARON_HOST_BUILD} ${CMAKE_BINARY_DIR}
            ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(Keys.StockFirmwareButtonStatesPlayPuzzleOneAsTheHostDoes PROPERTIES TIMEOUT 600)
  if(DELVARON_CONSOLE_LINUX24)
    add_test(NAME Kernel.OldAbiProgramsMakeOnlyLinux24CallsInTheOldLayouts
      COMMAND sh ${CMAKE_SOURCE_DIR}/platform/console/oabi/kernel_test.sh ${DELVARON_HOST_BUILD} ${CMAKE_BINARY_DIR}
              ${DELVARON_CONSOLE_TOOLCHAIN} ${DELVARON_QEMU})
    set_tests_properties(Kernel.OldAbiProgramsMakeOnlyLinux24CallsInTheOldLayouts PROPERTIES TIMEOUT 900)
  endif()
  return()
endif()
add_test(NAME Package.UnpacksIntoAnEmptyFolderAndPlaysPuzzleOne
  COMMAND sh ${CMAKE_SOURCE_DIR}/platform/arm/package_test.sh ${DELVARON_HOST_BUILD} ${CMAKE_BINARY_DIR}
          ${DELVARON_ARM_ARCH} ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(Package.UnpacksIntoAnEmptyFolderAndPlaysPuzzleOne PROPERTIES TIMEOUT 600)
