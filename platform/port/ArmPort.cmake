# Cross build of the handheld port (platform/port/build.sh): the ARM build of
# ArmToolchain.cmake, compiled by Debian bullseye's GCC 10 cross compilers
# (DELVARON_PORT_TOOLCHAIN, platform/port/roots.sh) against a bullseye sysroot, so
# the game asks no more of the C library than the firmwares' old ones have.
# The C++ library and GCC's runtime are linked in: firmwares need not have them,
# nor one as new. The executable looks for its bundled libraries beside it, in
# libs.NAME (DELVARON_PORT_NAME), through an old-style RPATH, which unlike
# RUNPATH also serves the libraries those libraries load.
set(DELVARON_PORT_TOOLCHAIN "" CACHE PATH "bullseye cross compilers (platform/port/roots.sh)")
set(DELVARON_PORT_NAME "" CACHE STRING "the ports format's name of the architecture: aarch64 or armhf")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DELVARON_PORT_TOOLCHAIN DELVARON_PORT_NAME)
include(${CMAKE_CURRENT_LIST_DIR}/../arm/ArmToolchain.cmake)

set(CMAKE_C_COMPILER ${DELVARON_PORT_TOOLCHAIN}/usr/bin/${triplet}-gcc-10)
set(CMAKE_CXX_COMPILER ${DELVARON_PORT_TOOLCHAIN}/usr/bin/${triplet}-g++-10)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc -Wl,--disable-new-dtags")
# The install RPATH from the start: the build RPATH would carry padding (an empty
# entry, the current folder).
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/libs.${DELVARON_PORT_NAME}")
