#!/bin/sh
# platform/console/libraries.sh TOOLCHAIN CACHE JOBS [threads=no]: the libraries the
# game and its tests link, static, for ARMv4T, built once with the console
# toolchain into CACHE/libs-KEY (KEY: the toolchain's and every source's version,
# and the threads choice) and printed:
#   zlib, libpng 1.6, SDL 1.2 (classic; frame buffer, OSS sound, Linux joystick
#   and dummy drivers), SDL_mixer 1.2 (WAV only): Debian's source packages;
#   SDL with sdl_firmware/: the stock firmware's buttons (/dev/GPIO) where no
#   Linux joystick is found, and fbcon's page flipping only where two pages fit;
#   GoogleTest: the sources of Debian's googletest package;
#   SDL_image (PNG over libpng) and SDL_ttf (start and stop only): this folder's
#   stand-ins, since the archive's mirror here lacks those two source packages.
# threads=no: SDL without threads, for a kernel that cannot run them (timers by
# signal; sound fed from the program's own loop through SDL_AudioPump, which
# sdl_threadless/audio-pump.patch adds), with the disk sound driver too, so a
# test can record what would reach the speaker.
# A toolchain whose C library talks to the console's own kernel (its .linux-2.4
# file, platform/console/oabi) makes no threads at all: threads=no, and GoogleTest
# built without them too.
set -e
case "$#:$4" in
3:|4:threads=no|4:threads=yes) ;;
*) echo "usage: $0 TOOLCHAIN CACHE JOBS [threads=no]" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
tc=$(cd "$1" && pwd)
cache=$(mkdir -p "$2" && cd "$2" && pwd)
jobs=$3
threads=${4:-threads=yes}
threads=${threads#threads=}
target=arm-linux-musleabi
# Autoconf's old config.sub knows no musl triplet; these sources decide on "linux".
host=arm-linux-gnueabi

srcs=$(sh "$here/apt-source.sh" "$cache" zlib libpng1.6 libsdl1.2 sdl-mixer1.2)
versions=$(for s in $srcs; do cat "$s/.unpacked"; done | tr '\n' '+')
stand_ins=$(cat "$here/sdl_image/"* "$here/sdl_ttf/"* "$here/sdl_firmware/SDL_consolekeys.c" "$here/sdl_firmware/SDL_fbpages.h" \
    "$here/sdl_firmware/firmware.patch" "$0" | sha256sum | cut -c1-12)
# Every SDL takes the console firmware's key driver and the frame buffer's page check.
sdl_patches=$here/sdl_firmware/firmware.patch
sdl_flags="--disable-diskaudio"
if [ "$threads" = no ]; then
    sdl_patches="$sdl_patches $here/sdl_threadless/audio-pump.patch"
    sdl_flags="--disable-threads --enable-diskaudio"
    stand_ins=$stand_ins+threads=no+$(sha256sum < "$here/sdl_threadless/audio-pump.patch" | cut -c1-12)
fi
gtest_flags=
if [ -f "$tc/.linux-2.4" ]; then
    [ "$threads" = no ] || { echo "$0: $tc makes no threads: threads=no" >&2; exit 2; }
    gtest_flags=-Dgtest_disable_pthreads=ON
fi
key=$(echo "$(basename "$tc")+${versions}googletest$(dpkg-query -W -f '${Version}' googletest)+$stand_ins" \
      | sha256sum | cut -c1-16)
libs=$cache/libs-$key
if [ -f "$libs/.done" ]; then echo "$libs"; exit 0; fi

# A work folder of this key's own: another set of libraries may be building beside it.
work=$cache/work-libs-$key
rm -rf "$libs" "$work"
mkdir -p "$libs/include" "$libs/lib/pkgconfig" "$work"
export PATH="$tc/bin:$PATH"
export CC=$target-gcc CXX=$target-g++ AR=$target-ar RANLIB=$target-ranlib STRIP=$target-strip
# -static: the sysroot has no shared libraries (and libgcc needs libc after it)
export CFLAGS="-O2" CXXFLAGS="-O2" CPPFLAGS="-I$libs/include" LDFLAGS="-static -L$libs/lib"
export PKG_CONFIG_LIBDIR="$libs/lib/pkgconfig"
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
src() { echo "$srcs" | grep "/$1\$"; }

echo "== zlib" >&2
cp -a "$(src zlib)" "$work/zlib"
( cd "$work/zlib" && CHOST=$host ./configure --static --prefix="$libs" && make -j "$jobs" libz.a && make install )

echo "== libpng" >&2
cp -a "$(src libpng1.6)" "$work/libpng"
( cd "$work/libpng" && ./configure --host=$host --prefix="$libs" --disable-shared --enable-static \
      --enable-arm-neon=no && make -j "$jobs" && make install )

echo "== SDL 1.2 (threads: $threads)" >&2
cp -a "$(src libsdl1.2)" "$work/sdl"
cp "$here/sdl_firmware/SDL_consolekeys.c" "$work/sdl/src/joystick/linux/"
cp "$here/sdl_firmware/SDL_fbpages.h" "$work/sdl/src/video/fbcon/"
for p in $sdl_patches; do patch -d "$work/sdl" -p1 < "$p"; done
( cd "$work/sdl" && ./configure --host=$host --prefix="$libs" --disable-shared --enable-static \
      --disable-rpath --disable-video-x11 --disable-dga --disable-video-dga --disable-video-directfb \
      --disable-video-svga --disable-video-ggi --disable-video-aalib --disable-video-caca \
      --disable-video-opengl --disable-video-ps3 --disable-input-tslib --disable-pulseaudio --disable-alsa \
      --disable-esd --disable-arts --disable-nas $sdl_flags --disable-sdl-dlopen \
      --enable-video-fbcon --enable-video-dummy --enable-oss --enable-joystick \
  && make -j "$jobs" && make install )

echo "== SDL_mixer 1.2 (WAV)" >&2
cp -a "$(src sdl-mixer1.2)" "$work/mixer"
( cd "$work/mixer" && ./configure --host=$host --prefix="$libs" --disable-shared --enable-static \
      --with-sdl-prefix="$libs" --disable-sdltest --disable-music-cmd --disable-music-mod \
      --disable-music-midi --disable-music-ogg --disable-music-flac --disable-music-mp3 \
      --disable-music-mp3-mad-gpl --disable-smpegtest \
  && make -j "$jobs" && make install )

echo "== SDL_image and SDL_ttf stand-ins" >&2
sdl_cflags="-I$libs/include/SDL -D_GNU_SOURCE=1 -D_REENTRANT"
for lib in image ttf; do
    mkdir -p "$work/$lib"
    for c in "$here/sdl_$lib/"*.c; do
        $CC $CFLAGS -Wall -Wextra -Werror $sdl_cflags -I"$libs/include/libpng16" -c "$c" \
            -o "$work/$lib/$(basename "$c" .c).o"
    done
    cp "$here/sdl_$lib/"*.h "$libs/include/SDL/"
done
$AR rcs "$libs/lib/libSDL_image.a" "$work/image/"*.o
$AR rcs "$libs/lib/libSDL_ttf.a" "$work/ttf/"*.o
cat > "$libs/lib/pkgconfig/SDL_image.pc" <<PC
prefix=$libs
Name: SDL_image
Description: PNG loading for SDL 1.2 over libpng (the console build's stand-in)
Version: 1.2.12
Requires: sdl >= 1.2.10
Requires.private: libpng
Libs: -L\${prefix}/lib -lSDL_image
Cflags: -I\${prefix}/include/SDL
PC
cat > "$libs/lib/pkgconfig/SDL_ttf.pc" <<PC
prefix=$libs
Name: SDL_ttf
Description: SDL_ttf's start and stop, no fonts (the console build's stand-in)
Version: 2.0.11
Requires: sdl >= 1.2.4
Libs: -L\${prefix}/lib -lSDL_ttf
Cflags: -I\${prefix}/include/SDL
PC

echo "== GoogleTest" >&2
cmake -S /usr/src/googletest -B "$work/gtest" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=arm \
    -DCMAKE_C_COMPILER=$target-gcc -DCMAKE_CXX_COMPILER=$target-g++ -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$libs" -DBUILD_SHARED_LIBS=OFF $gtest_flags
cmake --build "$work/gtest" -j "$jobs"
cmake --install "$work/gtest"
# What the library was built with, the tests that include its headers must see.
if [ -n "$gtest_flags" ]; then
    echo '#define GTEST_HAS_PTHREAD 0' >> "$libs/include/gtest/internal/custom/gtest-port.h"
fi

rm -rf "$work"
touch "$libs/.done"
echo "$libs"
