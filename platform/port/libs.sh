#!/bin/sh
# platform/port/libs.sh PORT_BUILD ARCH: the libraries the port bundles for ARCH, in
# PORT_BUILD/ARCH/libs, with each one's copyright file in PORT_BUILD/ARCH/licenses.
# The handheld's firmware brings the C library and SDL2 (with the device's video
# and input); the port brings the rest of what the game links:
#   - SDL_mixer and FreeType built here from Debian's sources with only what the
#     game uses (WAV; no font formats beyond FreeType's own), since Debian's
#     binaries pull in FluidSynth, JACK, Brotli and more;
#   - SDL_image, SDL_ttf, libpng, zlib and what SDL_image links, Debian bullseye's
#     binaries (SDL_image's source is not on the archive mirror this builds from);
#   - the SDL 1.2 compatibility library, bookworm's binary (bullseye has none),
#     its libdl calls moved back to their pre-2.34 versions (old_dl_versions.py)
#     and libdl added to what it needs.
# Everything comes from Debian's archive through the private apt of roots.sh.
set -e
[ $# -eq 2 ] || { echo "usage: $0 PORT_BUILD ARCH" >&2; exit 2; }
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"
OUT=$(port_dir "$1")
arch=$2
port_arch "$arch"
root=$OUT/$arch/root
tc=$OUT/toolchain
libs=$OUT/$arch/libs
licenses=$OUT/$arch/licenses
work=$OUT/$arch/libs-work
[ -f "$libs/.complete" ] && exit 0
rm -rf "$libs" "$licenses" "$work"
mkdir -p "$libs" "$licenses" "$work/src"

# Fixed sources: the same commit bundles the same libraries.
SDL12_COMPAT=1.2.60-1
SDL_MIXER=1.2.12-16
FREETYPE=2.10.4+dfsg-1+deb11u1

CC="$tc/usr/bin/$triplet-gcc-10 --sysroot=$root"
# Paths of this build never reach the files.
CFLAGS="-O2 -ffile-prefix-map=$OUT=/port"
export CC CFLAGS
multi=$root/usr/lib/$triplet

# FreeType for SDL_ttf: no zlib, bzip2, PNG, HarfBuzz or Brotli (the game renders no font).
(
    cd "$work/src"
    port_apt source --download-only freetype="$FREETYPE" > ../freetype-fetch.log 2>&1
    dpkg-source --no-check -x freetype_*.dsc freetype > ../freetype-unpack.log 2>&1
    cd freetype
    ./configure --host="$triplet" --prefix=/usr --disable-static --without-zlib --without-bzip2 \
        --without-png --without-harfbuzz --without-brotli > ../../freetype.log 2>&1
    make -j"${JOBS:-2}" >> ../../freetype.log 2>&1
    cp -L objs/.libs/libfreetype.so.6 "$libs/"
    cp builds/unix/config.sub builds/unix/config.guess "$work/"
) || { tail -n 30 "$work"/freetype*.log >&2; exit 1; }
license() { # library file: the copyright file that covers the library
    cp "$2" "$licenses/$(basename "$3")"
    echo "$1 $(basename "$3")" >> "$licenses/LIBRARIES"
}
license libfreetype.so.6 "$root/usr/share/doc/libfreetype6/copyright" freetype.txt

# SDL_mixer with WAV only, against the sysroot's SDL 1.2 headers.
cat > "$work/sdl-config" <<CONFIG
#!/bin/sh
case "\$1" in
--version) echo 1.2.15 ;;
--cflags) echo "-I$root/usr/include/SDL -D_GNU_SOURCE=1 -D_REENTRANT" ;;
--libs) echo "-L$multi -lSDL" ;;
esac
CONFIG
chmod 755 "$work/sdl-config"
(
    cd "$work/src"
    port_apt source --download-only --tar-only sdl-mixer1.2="$SDL_MIXER" > ../mixer-fetch.log 2>&1
    tar -xzf sdl-mixer1.2_*.orig.tar.gz
    cd SDL_mixer-*
    # Its own config.sub predates aarch64: FreeType's newer one knows it.
    cp "$work/config.sub" "$work/config.guess" build-scripts/
    SDL_CONFIG="$work/sdl-config" ./configure --host="$triplet" --prefix=/usr --disable-static \
        --disable-sdltest --disable-music-cmd --disable-music-mod --disable-music-mod-shared \
        --disable-music-midi --disable-music-ogg --disable-music-flac --disable-music-mp3 \
        --disable-music-mp3-mad-gpl --disable-smpegtest > ../../mixer.log 2>&1
    make -j"${JOBS:-2}" >> ../../mixer.log 2>&1
    cp -L build/.libs/libSDL_mixer-1.2.so.0 "$libs/"
) || { tail -n 30 "$work"/mixer*.log >&2; exit 1; }
license libSDL_mixer-1.2.so.0 "$root/usr/share/doc/libsdl-mixer1.2/copyright" sdl-mixer.txt

# The compatibility library.
(
    cd "$work"
    port_apt download "libsdl1.2-compat:$arch=$SDL12_COMPAT" > compat-fetch.log 2>&1
    dpkg-deb -x libsdl1.2-compat_*.deb compat
) || { cat "$work/compat-fetch.log" >&2; exit 1; }
cp -L "$work/compat/usr/lib/$triplet/sdl12-compat/libSDL-1.2.so.0" "$libs/libSDL-1.2.so.0"
license libSDL-1.2.so.0 "$work/compat/usr/share/doc/libsdl1.2-compat/copyright" sdl12-compat.txt
case "$arch" in arm64) base=GLIBC_2.17 ;; armhf) base=GLIBC_2.4 ;; esac
python3 "$HERE/old_dl_versions.py" "$libs/libSDL-1.2.so.0" "$base" > /dev/null
# There the calls are libdl's: the library names libdl itself, for programs that do not.
patchelf --add-needed libdl.so.2 "$libs/libSDL-1.2.so.0"

# Bullseye's binaries, by the name the loader looks for, each with its package's
# copyright file; any library needed that is not named here stops the build.
for entry in libSDL_image-1.2.so.0:libsdl-image1.2 libSDL_ttf-2.0.so.0:libsdl-ttf2.0-0 \
    libpng16.so.16:libpng16-16 libz.so.1:zlib1g libjpeg.so.62:libjpeg62-turbo libtiff.so.5:libtiff5 \
    libwebp.so.6:libwebp6 libjbig.so.0:libjbig0 liblzma.so.5:liblzma5 libzstd.so.1:libzstd1 \
    libdeflate.so.0:libdeflate0; do
    name=${entry%%:*}
    package=${entry#*:}
    file=$(ls "$multi/$name" "$root/lib/$triplet/$name" 2>/dev/null | head -n 1)
    [ -n "$file" ] || { echo "$0: $name is not in the sysroot" >&2; exit 1; }
    cp -L "$file" "$libs/$name"
    license "$name" "$root/usr/share/doc/$package/copyright" "$package.txt"
done
for lib in "$libs"/*; do
    "$triplet-strip" --strip-unneeded "$lib"
    chmod 644 "$lib"
done
rm -rf "$work"
touch "$libs/.complete"
