#!/bin/sh
# platform/console/toolchain.sh [--check] CACHE JOBS: the console's cross toolchain, built once
# into CACHE/toolchain-KEY (KEY names every version that goes into it) and printed:
#   bin/arm-linux-musleabi-{gcc,g++}  GCC from Debian's gcc-12-source, C and C++,
#                                     ARMv4T, ARM state, soft float, static only
#   sysroot/                          musl from Debian's source package, for ARMv4T,
#                                     with the kernel's headers from Debian's armel
#                                     cross package
# The assembler and linker are Debian's binutils-arm-linux-gnueabi: binutils do
# not depend on the C library, so the musl target's names point at them.
# With --check it only says (by its status) whether the toolchain is built.
set -e
check=
if [ "$1" = --check ]; then check=1; shift; fi
[ $# -eq 2 ] || { echo "usage: $0 CACHE JOBS" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
cache=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=$2
target=arm-linux-musleabi
gnu=arm-linux-gnueabi

if [ -n "$check" ] && [ ! -f "$cache/src/musl/.unpacked" ]; then exit 1; fi
musl_src=$(sh "$here/apt-source.sh" "$cache" musl)
musl_version=$(sed 's/^musl_//' "$musl_src/.unpacked")
gcc_version=$(dpkg-query -W -f '${Version}' gcc-12-source)
binutils_version=$(dpkg-query -W -f '${Version}' binutils-$gnu)
headers_version=$(dpkg-query -W -f '${Version}' linux-libc-dev-armel-cross)
key=armv4t-gcc$gcc_version-musl$musl_version-binutils$binutils_version-linux$headers_version
tc=$cache/toolchain-$key
if [ -f "$tc/.done" ]; then echo "$tc"; exit 0; fi
[ -z "$check" ] || exit 1

rm -rf "$tc" "$cache/work-toolchain"
work=$cache/work-toolchain
mkdir -p "$tc/bin" "$tc/$target/bin" "$tc/sysroot/usr/include" "$work"

# binutils under the target's names
for tool in as ld ld.bfd ar nm ranlib objcopy objdump strip readelf strings size addr2line; do
    ln -s "/usr/bin/$gnu-$tool" "$tc/bin/$target-$tool"
    ln -s "/usr/bin/$gnu-$tool" "$tc/$target/bin/$tool"
done

# the kernel's interface headers (asm is the armel one)
for d in asm asm-generic linux mtd rdma sound video drm misc scsi xen; do
    [ -d "/usr/$gnu/include/$d" ] && cp -a "/usr/$gnu/include/$d" "$tc/sysroot/usr/include/"
done
# OSS is a kernel interface; glibc's <sys/soundcard.h> only forwards to it
echo '#include <linux/soundcard.h>' > "$tc/sysroot/usr/include/sys/soundcard.h" 2>/dev/null || {
    mkdir -p "$tc/sysroot/usr/include/sys"
    echo '#include <linux/soundcard.h>' > "$tc/sysroot/usr/include/sys/soundcard.h"; }

# musl, static only, built with Debian's armel compiler told to make ARMv4T code
cp -a "$musl_src" "$work/musl"
( cd "$work/musl" && ./configure --target=$target --prefix=/usr --disable-shared \
      CROSS_COMPILE=$gnu- CC="$gnu-gcc -march=armv4t -marm -mfloat-abi=soft" \
      CFLAGS="-O2" \
  && make -j "$jobs" && make install DESTDIR="$tc/sysroot" )

# GCC, stage 1 only (the stamp touched before installing stands for the hooks
# manual, which Debian's trimmed source cannot regenerate): the C library is already in the sysroot. GCC's configure
# links its test programs without -static, where the driver puts libgcc after
# libc, and libgcc's division-by-zero handler needs libc's raise: for the build
# only, libc.so is a linker script grouping the two archives. Removed afterwards,
# so that every program is linked -static (the sysroot has no shared libraries).
echo 'GROUP ( libc.a -lgcc )' > "$tc/sysroot/usr/lib/libc.so"
tar -xJf /usr/src/gcc-12/gcc-12.2.0-dfsg.tar.xz -C "$work"
mkdir -p "$work/gcc-build"
( cd "$work/gcc-build" && PATH="$tc/bin:$PATH" "$work/gcc-12.2.0/configure" \
      --target=$target --prefix="$tc" --with-sysroot="$tc/sysroot" \
      --with-arch=armv4t --with-mode=arm --with-float=soft --with-abi=aapcs-linux \
      --enable-languages=c,c++ --disable-multilib --disable-shared --enable-static \
      --disable-nls --disable-bootstrap --disable-werror --disable-libsanitizer --disable-libgomp \
      --disable-libquadmath --disable-libssp --disable-libitm --disable-libvtv --disable-libatomic \
      --disable-libstdcxx-pch --enable-threads=posix --enable-tls --with-system-zlib \
  && PATH="$tc/bin:$PATH" make -j "$jobs" all-gcc all-target-libgcc all-target-libstdc++-v3 \
  && touch gcc/s-tm-texi \
  && PATH="$tc/bin:$PATH" make install-strip-gcc install-target-libgcc install-target-libstdc++-v3 )
rm "$tc/sysroot/usr/lib/libc.so"
rm -rf "$work"
touch "$tc/.done"
echo "$tc"
