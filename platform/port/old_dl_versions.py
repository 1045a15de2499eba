#!/usr/bin/env python3
"""old_dl_versions.py LIBRARY OLD_VERSION: a library built on glibc 2.34 or later asks
for dlopen, dlsym and their kin at GLIBC_2.34, where they moved from libdl into
libc; older C libraries have them in libdl only, under the architecture's first
version (GLIBC_2.17 on arm64, GLIBC_2.4 on armhf), which newer ones still define.
This rewrites the library's GLIBC_2.34 requirement to OLD_VERSION, in place, and
refuses unless every symbol asking for GLIBC_2.34 is one of those entry points.
On an older C library the calls are then found in libdl, which the library must
also need (platform/port/libs.sh adds it)."""
import struct
import sys

DL_CALLS = {b"dlopen", b"dlsym", b"dlclose", b"dlerror", b"dladdr", b"dlvsym", b"dlinfo"}
NEW = b"GLIBC_2.34"


def elf_hash(name):
    h = 0
    for c in name:
        h = ((h << 4) + c) & 0xFFFFFFFF
        g = h & 0xF0000000
        if g:
            h ^= g >> 24
        h &= ~g & 0xFFFFFFFF
    return h


def main(path, old):
    old = old.encode()
    data = bytearray(open(path, "rb").read())
    if data[:4] != b"\x7fELF" or data[5] != 1:
        sys.exit(f"{path}: not a little-endian ELF file")
    wide = data[4] == 2
    if wide:
        shoff, = struct.unpack_from("<Q", data, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)
        sh = lambda i: struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize)
    else:
        shoff, = struct.unpack_from("<I", data, 0x20)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x2E)
        sh = lambda i: struct.unpack_from("<IIIIIIIIII", data, shoff + i * shentsize)
    sections = [sh(i) for i in range(shnum)]
    # (name, type, flags, addr, offset, size, link, info, align, entsize)
    by_type = {}
    for s in sections:
        by_type.setdefault(s[1], s)
    dynsym, versym, verneed = by_type.get(11), by_type.get(0x6FFFFFFF), by_type.get(0x6FFFFFFE)
    if not (dynsym and versym and verneed):
        sys.exit(f"{path}: no dynamic symbols with versions")
    strtab = sections[dynsym[6]][4]

    def string(offset):
        start = strtab + offset
        return bytes(data[start:data.index(b"\0", start)])

    old_name = None
    new_entries = []
    pos = verneed[4]
    for _ in range(verneed[7]):
        vn_version, vn_cnt, vn_file, vn_aux, vn_next = struct.unpack_from("<HHIII", data, pos)
        aux = pos + vn_aux
        for _ in range(vn_cnt):
            vna_hash, vna_flags, vna_other, vna_name, vna_next = struct.unpack_from("<IHHII", data, aux)
            if string(vn_file) == b"libc.so.6":
                if string(vna_name) == old:
                    old_name = vna_name
                elif string(vna_name) == NEW:
                    new_entries.append((aux, vna_other))
            aux += vna_next
        if not vn_next:
            break
        pos += vn_next
    if not new_entries:
        print(f"{path}: asks nothing of {NEW.decode()}")
        return
    if old_name is None:
        sys.exit(f"{path}: names no {old.decode()} to fall back to")
    indexes = {other for _, other in new_entries}
    entsize = 24 if wide else 16
    for i in range(dynsym[5] // entsize):
        index, = struct.unpack_from("<H", data, versym[4] + 2 * i)
        if index & 0x7FFF in indexes:
            st_name, = struct.unpack_from("<I", data, dynsym[4] + i * entsize)
            if string(st_name) not in DL_CALLS:
                sys.exit(f"{path}: {string(st_name).decode()} needs {NEW.decode()} and is no libdl call")
    for aux, _ in new_entries:
        struct.pack_into("<I", data, aux, elf_hash(old))
        struct.pack_into("<I", data, aux + 8, old_name)
    open(path, "wb").write(data)
    print(f"{path}: libdl calls now ask for {old.decode()}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
