#!/bin/sh
# bench/qemu_plugin.sh CACHE: prints the path of qemu's instruction counter
# (tests/plugin/insn.c of Debian's qemu source package, the one version that
# the installed qemu-user was built from: a plugin must match the qemu that
# loads it), built once into CACHE/qemu-plugin-VERSION/libinsn.so. The source
# comes through platform/console/apt-source.sh, like the console toolchain's.
set -e
[ -n "$1" ] || { echo "usage: sh bench/qemu_plugin.sh CACHE" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cache=$(mkdir -p "$1" && cd "$1" && pwd)
command -v qemu-arm >/dev/null || { echo "qemu_plugin: qemu-arm is missing (make deps installs qemu-user)" >&2; exit 1; }
installed=$(dpkg-query -W -f='${Version}' qemu-user)
# A binary rebuild (+bN) is the same source.
source_version=$(echo "$installed" | sed 's/^[0-9]*://; s/+b[0-9]*$//')
out=$cache/qemu-plugin-$source_version
if [ ! -f "$out/libinsn.so" ]; then
    src=$(sh "$ROOT/platform/console/apt-source.sh" "$cache" qemu | tail -n 1)
    unpacked=$(cat "$src/.unpacked")
    [ "$unpacked" = "qemu_$source_version" ] || {
        echo "qemu_plugin: the archive's qemu source is $unpacked, the installed qemu-user is $installed: a plugin must match its qemu (update qemu-user)" >&2
        exit 1
    }
    mkdir -p "$out"
    # The plugin needs only qemu's plugin header and GLib.
    cc -shared -fPIC -O2 -o "$out/libinsn.so.tmp" -I"$src/include/qemu" \
        $(pkg-config --cflags glib-2.0) "$src/tests/plugin/insn.c" $(pkg-config --libs glib-2.0)
    mv "$out/libinsn.so.tmp" "$out/libinsn.so"
fi
echo "$out/libinsn.so"
