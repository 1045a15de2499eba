"""PNG files of every kind the stand-in must decode as SDL_image 1.2 does:
python3 fixtures.py DIR."""
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def png(path, width, height, depth, colour_type, rows, extra=b''):
    header = struct.pack('>IIBBBBB', width, height, depth, colour_type, 0, 0, 0)
    raw = b''.join(b'\0' + row for row in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + extra
                + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


out = sys.argv[1]
w, h = 5, 3
palette = chunk(b'PLTE', bytes([10, 20, 30, 200, 100, 50, 0, 255, 0, 255, 255, 255]))
indices = [bytes((x + y) % 4 for x in range(w)) for y in range(h)]
png(f'{out}/rgb.png', w, h, 8, 2, [bytes((x * 50 + y * 7 + c * 30) % 256 for x in range(w) for c in range(3)) for y in range(h)])
png(f'{out}/rgb16.png', w, h, 16, 2, [bytes((x * 13 + y + c) % 256 for x in range(w) for c in range(6)) for y in range(h)])
png(f'{out}/rgb_key.png', w, h, 8, 2, [bytes((x * 50 + c) % 256 for x in range(w) for c in range(3)) for y in range(h)],
    chunk(b'tRNS', struct.pack('>HHH', 50, 51, 52)))
png(f'{out}/rgba.png', w, h, 8, 6, [bytes((x * 40 + y * 9 + c * 60) % 256 for x in range(w) for c in range(4)) for y in range(h)])
png(f'{out}/grey.png', w, h, 8, 0, [bytes((x * 60 + y) % 256 for x in range(w)) for y in range(h)])
png(f'{out}/grey2.png', 4, h, 2, 0, [bytes([0b00011011]) for y in range(h)])
png(f'{out}/grey_alpha.png', w, h, 8, 4, [bytes((x * 60 + c * 100) % 256 for x in range(w) for c in range(2)) for y in range(h)])
png(f'{out}/palette.png', w, h, 8, 3, indices, palette)
png(f'{out}/palette_one_key.png', w, h, 8, 3, indices, palette + chunk(b'tRNS', bytes([255, 0])))
png(f'{out}/palette_two_keys.png', w, h, 8, 3, indices, palette + chunk(b'tRNS', bytes([0, 255, 0])))
png(f'{out}/palette_translucent.png', w, h, 8, 3, indices, palette + chunk(b'tRNS', bytes([255, 128])))
png(f'{out}/palette4.png', 4, h, 4, 3, [bytes([0x01, 0x23]) for y in range(h)], palette)
