# Cross build for ARM Linux against a private Debian sysroot (platform/arm/sysroot.sh):
#   cmake -DCMAKE_TOOLCHAIN_FILE=platform/arm/ArmToolchain.cmake \
#         -DDELVARON_ARM_ARCH=armhf|arm64|armel -DDELVARON_SYSROOT=DIR ...
# Programs built here run under qemu-user with the sysroot as their root for
# libraries; CMake puts the emulator in front of every test and custom command
# that names a target.
set(DELVARON_ARM_ARCH "" CACHE STRING "Debian ARM architecture: armhf, arm64 or armel")
set(DELVARON_SYSROOT "" CACHE PATH "Debian sysroot of that architecture")
# try_compile projects read this file again and need the same two settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DELVARON_ARM_ARCH DELVARON_SYSROOT)

# The architecture's triplet and emulator, from the table the scripts read too.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../common/arm_arches.txt arches REGEX "^${DELVARON_ARM_ARCH} ")
if(NOT DELVARON_ARM_ARCH OR NOT arches)
  message(FATAL_ERROR "DELVARON_ARM_ARCH must be armhf, arm64 or armel, not '${DELVARON_ARM_ARCH}'")
endif()
string(REPLACE " " ";" arches "${arches}")
list(GET arches 1 triplet)
list(GET arches 2 qemu)
if(triplet MATCHES "^aarch64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
else()
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(arm32 ON)
endif()
if(NOT IS_DIRECTORY "${DELVARON_SYSROOT}/usr/include")
  message(FATAL_ERROR "DELVARON_SYSROOT '${DELVARON_SYSROOT}' is not a sysroot (run platform/arm/sysroot.sh)")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
set(CMAKE_SYSROOT ${DELVARON_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${DELVARON_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(arm32)
  # GCC 7.1 changed how some structures are passed on 32-bit ARM; all the C++
  # linked here is built by compilers after it, so its notes say nothing.
  set(CMAKE_C_FLAGS_INIT -Wno-psabi)
  set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
endif()

# The host's pkgconf, reading only the sysroot's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${DELVARON_SYSROOT}/usr/lib/${triplet}/pkgconfig:${DELVARON_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${DELVARON_SYSROOT}")
unset(ENV{PKG_CONFIG_PATH})

find_program(DELVARON_QEMU ${qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DELVARON_QEMU} -L ${DELVARON_SYSROOT})
