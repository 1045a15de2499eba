#!/usr/bin/env python3
"""platform/console/oabi/loader.py [--fixtures DIR] PROGRAM...: holds programs to
what the console's Linux 2.4.25 ELF loader takes (its ARM elf_check_arch and
ELF_PROC_OK, and fs/binfmt_elf.c, from the vendor's published kernel source,
as read for this project):
  - a 32-bit little-endian ELF executable (ET_EXEC) for ARM (EM_ARM);
  - the APCS-26 flag (0x08) clear: the only e_flags bit the loader reads;
  - an ARM entry (word-aligned; a Thumb entry has bit 0 set);
  - program headers of 32 bytes, no INTERP (a static program);
  - every LOAD segment's file offset and address congruent modulo 4096 (the
    loader maps whole pages);
  - the program headers inside the first LOAD segment: AT_PHDR, which the C
    library reads for its thread-local segment, is that segment's address
    plus e_phoff.
One line per fault; exit 1 on any. With --fixtures DIR, first copies the first
PROGRAM into DIR once per rule, broken in that rule alone, and fails unless
each copy is refused for that rule and no other.
"""
import os
import struct
import sys

PT_LOAD, PT_INTERP = 1, 3
PAGE = 4096


def header(data):
    if data[:4] != b"\x7fELF" or data[4] != 1 or data[5] != 1:
        return None
    (e_type, e_machine, _, e_entry, e_phoff, _, e_flags, _, e_phentsize, e_phnum) = struct.unpack_from(
        "<HHIIIIIHHH", data, 16)
    return dict(type=e_type, machine=e_machine, entry=e_entry, phoff=e_phoff, flags=e_flags,
                phentsize=e_phentsize, phnum=e_phnum)


def segments(data, h):
    out = []
    for i in range(h["phnum"]):
        at = h["phoff"] + i * 32
        p_type, p_offset, p_vaddr, _, p_filesz, _, _, _ = struct.unpack_from("<IIIIIIII", data, at)
        out.append(dict(at=at, type=p_type, offset=p_offset, vaddr=p_vaddr, filesz=p_filesz))
    return out


def faults(data):
    """(rule, message) for every rule the ELF image breaks."""
    h = header(data)
    if h is None:
        return [("elf", "not a 32-bit little-endian ELF file")]
    found = []
    if h["type"] != 2:
        found.append(("exec", f"e_type {h['type']}, not ET_EXEC (2)"))
    if h["machine"] != 40:
        found.append(("arm", f"e_machine {h['machine']}, not EM_ARM (40)"))
    if h["flags"] & 0x08:
        found.append(("apcs26", f"e_flags {h['flags']:#010x} has the APCS-26 flag"))
    if h["entry"] & 3:
        found.append(("entry", f"entry {h['entry']:#x} is not an ARM entry"))
    if h["phentsize"] != 32:
        found.append(("phentsize", f"e_phentsize {h['phentsize']}, not 32"))
        return found
    segs = segments(data, h)
    if any(s["type"] == PT_INTERP for s in segs):
        found.append(("interp", "an INTERP segment: not a static program"))
    loads = [s for s in segs if s["type"] == PT_LOAD]
    for s in loads:
        if s["offset"] % PAGE != s["vaddr"] % PAGE:
            found.append(("congruent", f"LOAD at offset {s['offset']:#x}, address {s['vaddr']:#x}: not congruent modulo 4096"))
    if not loads:
        found.append(("phdr", "no LOAD segment"))
    else:
        first = loads[0]
        end = h["phoff"] + h["phnum"] * 32
        if h["phoff"] < first["offset"] or end > first["offset"] + first["filesz"]:
            found.append(("phdr", f"program headers at {h['phoff']:#x}..{end:#x}, outside the first LOAD segment"))
    return found


def put(data, fmt, at, value):
    struct.pack_into(fmt, data, at, value)


def broken(data):
    """(rule, image) for each rule, the image broken in that rule alone."""
    h = header(data)
    segs = segments(data, h)
    loads = [s for s in segs if s["type"] == PT_LOAD]
    other = next(s for s in segs if s["type"] not in (PT_LOAD, PT_INTERP))
    cases = []

    def case(rule, *edits):
        image = bytearray(data)
        for fmt, at, value in edits:
            put(image, fmt, at, value)
        cases.append((rule, bytes(image)))

    case("exec", ("<H", 16, 3))                                    # ET_DYN
    case("arm", ("<H", 18, 3))                                     # EM_386
    case("apcs26", ("<I", 36, h["flags"] | 0x08))
    case("entry", ("<I", 24, h["entry"] | 1))                      # a Thumb entry
    case("phentsize", ("<H", 42, 56))
    case("interp", ("<I", other["at"], PT_INTERP))
    case("congruent", ("<I", loads[-1]["at"] + 8, loads[-1]["vaddr"] + 4))
    case("phdr", ("<I", loads[0]["at"] + 16, h["phoff"] + 8 - loads[0]["offset"]))  # headers past its end
    return cases


def main():
    args = sys.argv[1:]
    fixtures = None
    if args[:1] == ["--fixtures"]:
        fixtures, args = args[1], args[2:]
    if not args:
        raise SystemExit(__doc__.split("\n")[0])
    status = 0
    if fixtures:
        with open(args[0], "rb") as f:
            data = f.read()
        for rule, image in broken(data):
            path = os.path.join(fixtures, "broken-" + rule)
            with open(path, "wb") as f:
                f.write(image)
            rules = [r for r, _ in faults(image)]
            if rules != [rule]:
                print(f"loader check: a program broken in '{rule}' is judged {rules or 'loadable'}", file=sys.stderr)
                status = 1
    for program in args:
        with open(program, "rb") as f:
            for _, message in faults(f.read()):
                print(f"{program}: {message}", file=sys.stderr)
                status = 1
    if status == 0:
        print(f"{len(args)} programs as Linux 2.4.25's ELF loader takes them"
              + (", and each rule's broken fixture refused" if fixtures else ""))
    return status


if __name__ == "__main__":
    sys.exit(main())
