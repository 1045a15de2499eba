#!/bin/sh
# platform/console/oabi/toolchain.sh CACHE JOBS: the console toolchain's
# variant for the console's own kernel (Linux 2.4, the old ARM system-call
# convention), built once into CACHE/toolchain-oabi-KEY and printed. It holds:
#   sysroot/   musl from the same Debian source as the console toolchain's,
#              with this folder's musl/*.patch applied: system calls made the
#              old way (swi 0x900000+n), the old ABI's structure layouts, the
#              thread pointer kept in memory, and only calls Linux 2.4 has
#   gcc-lib/   libgcc.a with sync.c's atomic operations in place of the ones
#              that call the kernel's user helper page, which 2.4 has not
#   bin/       the console toolchain's GCC and binutils, the compilers told to
#              use that sysroot and that libgcc
#   .linux-2.4 says so: libraries.sh builds SDL and GoogleTest without
#              threads, platform/console/ConsoleToolchain.cmake logs every call under qemu
# The programs stay EABI inside (the compiler's calling convention, which the
# kernel never sees); only the C library's side facing the kernel changes.
# KEY: the console toolchain's name and a hash of the patches, sync.c and this script.
set -e
[ $# -eq 2 ] || { echo "usage: $0 CACHE JOBS" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
cache=$(mkdir -p "$1" && cd "$1" && pwd)
base=$(sh "$here/../toolchain.sh" --check "$cache" "$2") \
    || { echo "$0: the console toolchain is not built in $cache" >&2; exit 1; }
jobs=$2
target=arm-linux-musleabi
gnu=arm-linux-gnueabi

patches=$(cat "$here"/musl/*.patch "$here/sync.c" "$0" | sha256sum | cut -c1-12)
tc=$cache/toolchain-oabi-$(basename "$base" | sed 's/^toolchain-//')-$patches
if [ -f "$tc/.done" ]; then echo "$tc"; exit 0; fi

rm -rf "$tc" "$cache/work-oabi"
work=$cache/work-oabi
mkdir -p "$tc/bin" "$tc/sysroot/usr" "$work"

# the kernel's interface headers and <sys/soundcard.h>, as the console toolchain has them
cp -a "$base/sysroot/usr/include" "$tc/sysroot/usr/"

# musl with the patches, over the headers
cp -a "$cache/src/musl" "$work/musl"
for p in "$here"/musl/*.patch; do
    patch -d "$work/musl" -p1 --no-backup-if-mismatch < "$p"
done
( cd "$work/musl" && ./configure --target=$target --prefix=/usr --disable-shared \
      CROSS_COMPILE=$gnu- CC="$gnu-gcc -march=armv4t -marm -mfloat-abi=soft" \
      CFLAGS="-O2" \
  && make -j "$jobs" && make install DESTDIR="$tc/sysroot" )

# libgcc without its user-helper atomics (both objects go: the 64-bit one also
# reads the helper page's version when the program starts)
mkdir -p "$tc/gcc-lib"
cp "$("$base/bin/$target-gcc" -print-libgcc-file-name)" "$tc/gcc-lib/libgcc.a"
"$base/bin/$target-gcc" -O2 -Wall -Wextra -Werror -c "$here/sync.c" -o "$work/sync.o"
"$base/bin/$target-ar" d "$tc/gcc-lib/libgcc.a" linux-atomic.o linux-atomic-64bit.o
"$base/bin/$target-ar" rs "$tc/gcc-lib/libgcc.a" "$work/sync.o"

# The compilers with this sysroot and libgcc; everything else is the console toolchain's.
for tool in "$base"/bin/*; do
    name=$(basename "$tool")
    case "$name" in
    *-gcc|*-g++|*-c++|*-cpp)
        printf '#!/bin/sh\nexec "%s" --sysroot="%s" -L"%s" "$@"\n' "$tool" "$tc/sysroot" "$tc/gcc-lib" > "$tc/bin/$name"
        chmod +x "$tc/bin/$name" ;;
    *) ln -s "$tool" "$tc/bin/$name" ;;
    esac
done
touch "$tc/.linux-2.4"
rm -rf "$work"
touch "$tc/.done"
echo "$tc"
