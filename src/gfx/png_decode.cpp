#include "gfx/png_decode.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/picture_keys.h"

namespace {

uint32_t bigEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

bool is565(const SDL_PixelFormat* f)
{
    return f->BitsPerPixel == 16 && f->Rmask == 0xF800 && f->Gmask == 0x07E0 && f->Bmask == 0x001F;
}

Uint16 pack565(unsigned r, unsigned g, unsigned b)
{
    return static_cast<Uint16>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Undoes the row's filter in place; `previous` is the row above, unfiltered (or null).
bool unfilter(unsigned char* row, const unsigned char* previous, size_t length, int bpp, int filter)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = static_cast<size_t>(bpp); i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
        return true;
    case 2:
        if (previous)
            for (size_t i = 0; i < length; ++i)
                row[i] = static_cast<unsigned char>(row[i] + previous[i]);
        return true;
    case 3:
        for (size_t i = 0; i < length; ++i) {
            const int left = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
            const int up = previous ? previous[i] : 0;
            row[i] = static_cast<unsigned char>(row[i] + (left + up) / 2);
        }
        return true;
    case 4:
        for (size_t i = 0; i < length; ++i) {
            const bool hasLeft = i >= static_cast<size_t>(bpp);
            const int left = hasLeft ? row[i - bpp] : 0;
            const int up = previous ? previous[i] : 0;
            const int corner = hasLeft && previous ? previous[i - bpp] : 0;
            row[i] = static_cast<unsigned char>(row[i] + paeth(left, up, corner));
        }
        return true;
    default:
        return false;
    }
}

// A palette row to 5-6-5, four pixels to a store where the row allows.
void packRow(const unsigned char* from, Uint16* to, uint32_t width, const Uint16* colours)
{
    uint32_t x = 0;
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN && (reinterpret_cast<uintptr_t>(to) & 7) == 0) {
        for (; x + 4 <= width; x += 4) {
            const uint64_t four = static_cast<uint64_t>(colours[from[x]]) | static_cast<uint64_t>(colours[from[x + 1]]) << 16
                | static_cast<uint64_t>(colours[from[x + 2]]) << 32 | static_cast<uint64_t>(colours[from[x + 3]]) << 48;
            std::memcpy(to + x, &four, sizeof four);
        }
    }
    for (; x < width; ++x)
        to[x] = colours[from[x]];
}

// Inflates the IDAT data into exactly `size` bytes, in one call: then zlib
// keeps no window of its own (a copy of all it writes). The stream's own
// checksum is left unread: every chunk's CRC has been checked already, and
// the checksum would cost a third as much as the inflating.
bool inflateImage(const std::vector<std::pair<const unsigned char*, uint32_t>>& packed, unsigned char* out, size_t size)
{
    std::vector<unsigned char> joined; // only when there is more than one chunk (artgen writes one)
    const unsigned char* in = packed.empty() ? nullptr : packed[0].first;
    size_t inSize = packed.empty() ? 0 : packed[0].second;
    if (packed.size() > 1) {
        for (const auto& chunk : packed)
            joined.insert(joined.end(), chunk.first, chunk.first + chunk.second);
        in = joined.data();
        inSize = joined.size();
    }
    if (inSize < 2)
        return false;
    const unsigned method = in[0], flags = in[1];
    if ((method & 0x0f) != 8 || (method << 8 | flags) % 31 != 0 || (flags & 0x20))
        return false;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) // raw deflate: the two header bytes are read above
        return false;
    z.next_in = const_cast<unsigned char*>(in + 2);
    z.avail_in = static_cast<uInt>(inSize - 2);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(size);
    const bool whole = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    return whole;
}

} // namespace

PngDecode decodePng565(const unsigned char* bytes, size_t size, const SDL_PixelFormat* format, DecodedPicture& out,
                       std::string& why)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!is565(format) || size < 33 || std::memcmp(bytes, signature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return PngDecode::NotOurKind;
    const unsigned char* ihdr = bytes + 16;
    const uint32_t width = bigEndian32(ihdr), height = bigEndian32(ihdr + 4);
    const int depth = ihdr[8], type = ihdr[9];
    if (depth != 8 || (type != 2 && type != 3) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] != 0)
        return PngDecode::NotOurKind;
    // The caller has held the size to the catalogue's: these products are small.
    if (width == 0 || height == 0 || width > 4096 || height > 4096) {
        why = "a picture of no size";
        return PngDecode::Damaged;
    }

    Uint16 colours[256] = {};
    int paletteSize = 0;
    int keysFlags = -1;
    // The IDAT chunks' data, in order: one deflate stream.
    std::vector<std::pair<const unsigned char*, uint32_t>> packed;
    size_t at = 8;
    bool ended = false;
    while (!ended) {
        if (size - at < 12) {
            why = "the file ends inside a chunk";
            return PngDecode::Damaged;
        }
        const uint32_t length = bigEndian32(bytes + at);
        const unsigned char* name = bytes + at + 4;
        const unsigned char* data = name + 4;
        if (length > size - at - 12) {
            why = "a chunk runs past the end of the file";
            return PngDecode::Damaged;
        }
        if (crc32(crc32(0, name, 4), data, length) != bigEndian32(data + length)) {
            why = "a chunk's checksum is wrong";
            return PngDecode::Damaged;
        }
        if (std::memcmp(name, "PLTE", 4) == 0) {
            if (length % 3 != 0 || length > 768 || length == 0) {
                why = "a damaged palette";
                return PngDecode::Damaged;
            }
            paletteSize = static_cast<int>(length / 3);
            for (int i = 0; i < paletteSize; ++i)
                colours[i] = pack565(data[3 * i], data[3 * i + 1], data[3 * i + 2]);
        } else if (std::memcmp(name, pictureKeysChunk, 4) == 0 && length == 1) {
            keysFlags = data[0];
        } else if (std::memcmp(name, "IDAT", 4) == 0) {
            packed.emplace_back(data, length);
        } else if (std::memcmp(name, "IEND", 4) == 0) {
            ended = true;
        }
        at += 12 + length;
    }
    if (type == 3 && paletteSize == 0) {
        why = "a palette picture without its palette";
        return PngDecode::Damaged;
    }

    const int bpp = type == 3 ? 1 : 3;
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    const size_t rawSize = (rowBytes + 1) * height;
    std::unique_ptr<unsigned char[]> raw(new unsigned char[rawSize]); // every byte is written before it is read
    if (!inflateImage(packed, raw.get(), rawSize)) {
        why = "its image data does not inflate to its size";
        return PngDecode::Damaged;
    }

    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_HWSURFACE, static_cast<int>(width), static_cast<int>(height), 16,
                                                format->Rmask, format->Gmask, format->Bmask, 0);
    if (!surface) {
        why = SDL_GetError();
        return PngDecode::Damaged;
    }
    SDL_LockSurface(surface);
    unsigned keyPixels = 0;
    const unsigned char* previous = nullptr;
    bool rowsGood = true;
    for (uint32_t y = 0; y < height && rowsGood; ++y) {
        unsigned char* row = raw.get() + y * (rowBytes + 1);
        rowsGood = unfilter(row + 1, previous, rowBytes, bpp, row[0]);
        previous = row + 1;
        Uint16* to = reinterpret_cast<Uint16*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        const unsigned char* from = row + 1;
        if (type == 3) {
            // Two loops: the first (the range check) the compiler does many bytes at a time.
            unsigned char highest = 0;
            for (uint32_t x = 0; x < width; ++x)
                highest = from[x] > highest ? from[x] : highest;
            rowsGood = rowsGood && highest < paletteSize;
            packRow(from, to, width, colours);
        } else {
            unsigned keyed = 0;
            for (uint32_t x = 0; x < width; ++x, from += 3) {
                const unsigned v = (from[0] & 0xF8u) << 8 | (from[1] & 0xFCu) << 3 | from[2] >> 3;
                to[x] = static_cast<Uint16>(v);
                keyed |= v - 1; // its top bit is set once a pixel is 0 (the key)
            }
            keyPixels += keyed >> 31;
        }
    }
    SDL_UnlockSurface(surface);
    if (!rowsGood) {
        SDL_FreeSurface(surface);
        why = "damaged image data (an unknown row filter or a colour outside the palette)";
        return PngDecode::Damaged;
    }

    // A palette names every colour the picture uses (artgen writes no others):
    // whether one of them is the key is known from the palette alone.
    bool keyColour = false;
    if (type == 3) {
        for (int i = 0; i < paletteSize; ++i)
            keyColour = keyColour || colours[i] == 0;
    } else {
        keyColour = keyPixels != 0;
    }
    if (keysFlags >= 0 && ((keysFlags & pictureHasKeyPixels) != 0) != keyColour) {
        SDL_FreeSurface(surface);
        why = keyColour ? "its key flags say it has no transparent pixel, but it has"
                        : "its key flags say it has transparent pixels, but it has none";
        return PngDecode::Damaged;
    }
    out.surface = surface;
    // Without flags an unused palette entry could be the key: the pixels decide.
    out.keysKnown = keysFlags >= 0 || type == 2 || !keyColour;
    out.keyed = keyColour;
    out.runLength = keysFlags >= 0 && (keysFlags & pictureRunLengthKeys) != 0;
    return PngDecode::Decoded;
}
