# Cross build for the console's CPU, an ARMv4T, with the toolchain and libraries
# of platform/console (musl, static):
#   cmake -DCMAKE_TOOLCHAIN_FILE=platform/console/ConsoleToolchain.cmake \
#         -DDELVARON_CONSOLE_TOOLCHAIN=DIR -DDELVARON_CONSOLE_LIBS=DIR ...
# Every program is static and runs under qemu-user's ARMv4T model (ti925t),
# which CMake puts in front of every test and custom command that names a target.
set(DELVARON_CONSOLE_TOOLCHAIN "" CACHE PATH "platform/console/toolchain.sh's folder")
set(DELVARON_CONSOLE_LIBS "" CACHE PATH "platform/console/libraries.sh's folder")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DELVARON_CONSOLE_TOOLCHAIN DELVARON_CONSOLE_LIBS)
if(NOT EXISTS "${DELVARON_CONSOLE_TOOLCHAIN}/bin/arm-linux-musleabi-g++" OR NOT EXISTS "${DELVARON_CONSOLE_LIBS}/lib/libSDL.a")
  message(FATAL_ERROR "DELVARON_CONSOLE_TOOLCHAIN and DELVARON_CONSOLE_LIBS must name a built toolchain and its libraries (make console)")
endif()
# The cross checks of platform/arm/ArmCross.cmake, with the console's own package test.
set(DELVARON_ARM_ARCH console CACHE STRING "" FORCE)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER ${DELVARON_CONSOLE_TOOLCHAIN}/bin/arm-linux-musleabi-gcc)
set(CMAKE_CXX_COMPILER ${DELVARON_CONSOLE_TOOLCHAIN}/bin/arm-linux-musleabi-g++)
set(CMAKE_SYSROOT ${DELVARON_CONSOLE_TOOLCHAIN}/sysroot)
set(CMAKE_FIND_ROOT_PATH ${DELVARON_CONSOLE_TOOLCHAIN}/sysroot ${DELVARON_CONSOLE_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# GCC 7.1 changed how some structures are passed on ARM; everything here is built
# by one compiler, so its notes about it say nothing.
set(CMAKE_C_FLAGS_INIT -Wno-psabi)
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)

# The host's pkgconf on the libraries' .pc files, with their private libraries:
# everything is linked statically.
set(ENV{PKG_CONFIG_LIBDIR} ${DELVARON_CONSOLE_LIBS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
unset(ENV{PKG_CONFIG_PATH})
set(PKG_CONFIG_ARGN --static)

find_program(DELVARON_QEMU qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DELVARON_QEMU} -cpu ti925t)

# The toolchain for the console's own kernel (platform/console/oabi, Linux 2.4):
# the same model, with qemu's log of every system call a program makes left in
# the build's syscalls/, to be held to the calls that kernel has.
if(EXISTS ${DELVARON_CONSOLE_TOOLCHAIN}/.linux-2.4)
  set(DELVARON_CONSOLE_LINUX24 ON)
  get_filename_component(DELVARON_QEMU_STRACE ${CMAKE_CURRENT_LIST_DIR}/oabi/qemu-strace.sh ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DELVARON_QEMU_STRACE} ${CMAKE_BINARY_DIR}/syscalls ${DELVARON_QEMU})
endif()
