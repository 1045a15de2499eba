#include "gfx/png_decode.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/memory_blit.h"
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

// What the header says, once it is known to be a picture of ours.
struct PngHeader {
    uint32_t width = 0, height = 0;
    int type = 0; // 2: RGB, 3: palette
    int bpp() const { return type == 3 ? 1 : 3; }
    size_t rowBytes() const { return static_cast<size_t>(width) * bpp(); }
    size_t rawSize() const { return (rowBytes() + 1) * height; } // each row after its filter byte
};

PngDecode readHeader(const unsigned char* bytes, size_t size, const SDL_PixelFormat* format, PngHeader& header,
                     std::string& why)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!is565(format) || size < 33 || std::memcmp(bytes, signature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return PngDecode::NotOurKind;
    const unsigned char* ihdr = bytes + 16;
    header.width = bigEndian32(ihdr);
    header.height = bigEndian32(ihdr + 4);
    header.type = ihdr[9];
    if (ihdr[8] != 8 || (header.type != 2 && header.type != 3) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] != 0)
        return PngDecode::NotOurKind;
    // The caller has held the size to the catalogue's: these products are small.
    if (header.width == 0 || header.height == 0 || header.width > 4096 || header.height > 4096) {
        why = "a picture of no size";
        return PngDecode::Damaged;
    }
    return PngDecode::Decoded;
}

// The CRC-32 of a chunk (PNG's, zlib's: the reflected polynomial 0xEDB88320),
// eight bytes a step by eight tables ("slicing by 8"): zlib's own takes about
// four instructions a byte here, this about two.
struct CrcTables {
    uint32_t t[8][256];
    CrcTables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};

uint32_t crcOf(uint32_t crc, const unsigned char* p, size_t n)
{
    static const CrcTables tables;
    const auto& t = tables.t;
    crc = ~crc;
    for (; n >= 8; n -= 8, p += 8) {
        const uint32_t a = crc ^ (p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
                                  | static_cast<uint32_t>(p[3]) << 24);
        crc = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][p[4]]
            ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t chunkCrc(const unsigned char* name, const unsigned char* data, uint32_t length)
{
    return crcOf(crcOf(0, name, 4), data, length);
}

struct PngChunks {
    Uint16 colours[256] = {};
    int paletteSize = 0;
    int keysFlags = -1;
    // The IDAT chunks' data, in order: one deflate stream.
    std::vector<std::pair<const unsigned char*, uint32_t>> packed;
};

// Every chunk up to IEND, each checked against its CRC.
bool readChunks(const unsigned char* bytes, size_t size, PngChunks& chunks, std::string& why)
{
    size_t at = 8;
    for (;;) {
        if (size - at < 12) {
            why = "the file ends inside a chunk";
            return false;
        }
        const uint32_t length = bigEndian32(bytes + at);
        const unsigned char* name = bytes + at + 4;
        const unsigned char* data = name + 4;
        if (length > size - at - 12) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        if (chunkCrc(name, data, length) != bigEndian32(data + length)) {
            why = "a chunk's checksum is wrong";
            return false;
        }
        if (std::memcmp(name, "PLTE", 4) == 0) {
            if (length % 3 != 0 || length > 768 || length == 0) {
                why = "a damaged palette";
                return false;
            }
            chunks.paletteSize = static_cast<int>(length / 3);
            for (int i = 0; i < chunks.paletteSize; ++i)
                chunks.colours[i] = pack565(data[3 * i], data[3 * i + 1], data[3 * i + 2]);
        } else if (std::memcmp(name, pictureKeysChunk, 4) == 0 && length == 1) {
            chunks.keysFlags = data[0];
        } else if (std::memcmp(name, "IDAT", 4) == 0) {
            chunks.packed.emplace_back(data, length);
        } else if (std::memcmp(name, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + length;
    }
}

// Undoes every row's filter in place and zeroes its filter byte, so that
// afterwards the whole buffer holds nothing but pixel bytes and zeros.
bool unfilterRows(unsigned char* raw, const PngHeader& header)
{
    const size_t rowBytes = header.rowBytes();
    const unsigned char* previous = nullptr;
    for (uint32_t y = 0; y < header.height; ++y) {
        unsigned char* row = raw + y * (rowBytes + 1);
        if (row[0] != 0 && !unfilter(row + 1, previous, rowBytes, header.bpp(), row[0]))
            return false;
        row[0] = 0;
        previous = row + 1;
    }
    return true;
}

// Two pixels are written as one 32-bit store (the rows start on a word).
using Word = uint32_t __attribute__((may_alias));

// The machine's word: four bytes on the console, eight on a 64-bit desktop.
using MachineWord = unsigned long;

#if !defined(__SSE2__) && !defined(__ARM_NEON)
constexpr MachineWord everyByte(unsigned char b)
{
    return ~MachineWord(0) / 255 * b;
}

__attribute__((noinline)) MachineWord carriesOf(const unsigned char* __restrict bytes, size_t count, MachineWord k,
                                                bool small)
{
    MachineWord out = 0;
    const MachineWord low = everyByte(0x7F);
    if (small) {
        for (size_t i = 0; i < count; ++i) {
            MachineWord w;
            std::memcpy(&w, bytes + sizeof w * i, sizeof w);
            out |= ((w & low) + k) | w;
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            MachineWord w;
            std::memcpy(&w, bytes + sizeof w * i, sizeof w);
            out |= ((w & low) + k) & w;
        }
    }
    return out;
}
#endif

// Whether every byte is below the palette's size, a word at a time (no vector
// unit needed): with the top bit of each byte set aside, adding 128 - n (or
// 256 - n) carries into it exactly for the bytes at or above n, and never into
// the next byte. The buffer is new[]'s, so it starts on a word.
bool indicesInPalette(const unsigned char* raw, size_t size, int paletteSize)
{
    if (paletteSize >= 256)
        return true;
#if defined(__SSE2__) || defined(__ARM_NEON)
    // A vector unit takes the greatest byte sixteen at a time.
    unsigned char highest = 0;
    for (size_t i = 0; i < size; ++i)
        highest = raw[i] > highest ? raw[i] : highest;
    return highest < paletteSize;
#else
    const bool small = paletteSize <= 128;
    const MachineWord k = everyByte(static_cast<unsigned char>((small ? 128 : 256) - paletteSize));
    const size_t count = size / sizeof(MachineWord);
    MachineWord out = carriesOf(static_cast<const unsigned char*>(__builtin_assume_aligned(raw, sizeof(MachineWord))),
                                count, k, small);
    for (size_t i = count * sizeof(MachineWord); i < size; ++i)
        out |= raw[i] >= paletteSize ? 0x80u : 0u;
    return (out & everyByte(0x80)) == 0;
#endif
}

// Two pixels side by side as one 32-bit word in memory.
uint32_t pixelPair(uint32_t left, uint32_t right)
{
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? left | right << 16 : left << 16 | right;
}

// Two bytes anywhere: one load where the CPU allows it, two byte loads on
// ARMv4T (where memcpy of two bytes would be a call).
using UnalignedHalf = uint16_t __attribute__((may_alias, aligned(1)));

// One row by pairs: both pixels' bytes index the table of colour pairs. The
// loops stand alone, so that nothing of the decoder around them is kept in
// registers (or reloaded) while they run.
__attribute__((noinline)) void packRowByPairs(const unsigned char* __restrict from, Word* __restrict two,
                                              uint32_t count, const uint32_t* __restrict pairs)
{
#pragma GCC unroll 8
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = SDL_BYTEORDER == SDL_LIL_ENDIAN
                                   ? reinterpret_cast<const UnalignedHalf*>(from)[i]
                                   : from[2 * i] | static_cast<uint32_t>(from[2 * i + 1]) << 8;
        two[i] = pairs[index];
    }
}

__attribute__((noinline)) void packRowByPixels(const unsigned char* __restrict from, Word* __restrict two,
                                               uint32_t count, const uint32_t* __restrict colours)
{
#pragma GCC unroll 2
    for (uint32_t i = 0; i < count; ++i)
        two[i] = pixelPair(colours[from[2 * i]], colours[from[2 * i + 1]]);
}

// Palette rows to 5-6-5, two pixels a store. A large picture of few colours
// (a backdrop: 76,800 pixels, 21 colours) looks both pixels up at once in a
// table of every pair of its colours, indexed by the two bytes; otherwise each
// is looked up alone. The rows start on a word (the pitch is a multiple of 4).
void packPaletteRows(const unsigned char* raw, const PngHeader& header, const PngChunks& chunks, Uint16* pixels,
                     size_t pitch)
{
    const uint32_t width = header.width;
    const int n = chunks.paletteSize;
    const bool byPairs = static_cast<uint64_t>(width) * header.height > 2ull * n * n && width >= 2;
    std::unique_ptr<uint32_t[]> table(new uint32_t[byPairs ? 256 * n : 256]); // only entries of palette bytes are read
    if (byPairs) {
        for (int right = 0; right < n; ++right)
            for (int left = 0; left < n; ++left)
                table[left | right << 8] = pixelPair(chunks.colours[left], chunks.colours[right]);
    } else {
        for (int i = 0; i < n; ++i)
            table[i] = chunks.colours[i];
    }
    for (uint32_t y = 0; y < header.height; ++y) {
        const unsigned char* from = raw + y * (width + 1) + 1;
        Uint16* to = reinterpret_cast<Uint16*>(reinterpret_cast<Uint8*>(pixels) + y * pitch);
        if (byPairs)
            packRowByPairs(from, reinterpret_cast<Word*>(to), width / 2, table.get());
        else
            packRowByPixels(from, reinterpret_cast<Word*>(to), width / 2, table.get());
        if (width % 2) {
            // The last pixel alone: as the left of a pair with colour 0, or by itself.
            const uint32_t last = from[width - 1];
            to[width - 1] = static_cast<Uint16>(
                byPairs ? (SDL_BYTEORDER == SDL_LIL_ENDIAN ? table[last] : table[last] >> 16) : table[last]);
        }
    }
}

// Each channel's share of a 5-6-5 pixel, by its byte.
struct RgbShares {
    Uint16 red[256], green[256], blue[256];
    RgbShares()
    {
        for (unsigned v = 0; v < 256; ++v) {
            red[v] = static_cast<Uint16>((v & 0xF8u) << 8);
            green[v] = static_cast<Uint16>((v & 0xFCu) << 3);
            blue[v] = static_cast<Uint16>(v >> 3);
        }
    }
};

// One RGB row, two pixels a store.
__attribute__((noinline)) void packRgbRow(const unsigned char* __restrict from, Word* __restrict two, uint32_t width,
                                          const RgbShares& shares)
{
    for (uint32_t i = 0; i < width / 2; ++i, from += 6) {
        const uint32_t left = shares.red[from[0]] | shares.green[from[1]] | shares.blue[from[2]];
        const uint32_t right = shares.red[from[3]] | shares.green[from[4]] | shares.blue[from[5]];
        two[i] = pixelPair(left, right);
    }
    if (width % 2)
        reinterpret_cast<Uint16*>(two)[width - 1] =
            static_cast<Uint16>(shares.red[from[0]] | shares.green[from[1]] | shares.blue[from[2]]);
}

// Whether a row holds a pixel of 0 (the key), a machine word of pixels a step:
// a halfword is 0 exactly where subtracting 1 borrows into its top bit while
// the top bit was clear.
__attribute__((noinline)) bool hasKeyPixel(const Uint16* __restrict row, uint32_t width)
{
    // Rows start on a word (of four bytes: a desktop's eight-byte word may straddle two).
    using Pixels = MachineWord __attribute__((may_alias, aligned(4)));
    const Pixels* words = reinterpret_cast<const Pixels*>(row);
    const MachineWord ones = ~MachineWord(0) / 0xFFFF, tops = ones << 15;
    const uint32_t perWord = sizeof(MachineWord) / 2;
    MachineWord found = 0;
    for (uint32_t i = 0; i < width / perWord; ++i) {
        const MachineWord v = words[i];
        found |= (v - ones) & ~v & tops;
    }
    for (uint32_t x = width / perWord * perWord; x < width; ++x)
        found |= row[x] == 0;
    return found != 0;
}

// RGB rows to 5-6-5; the number of rows with key (black) pixels.
unsigned packRgbRows(const unsigned char* raw, const PngHeader& header, Uint16* pixels, size_t pitch)
{
    static const RgbShares shares;
    unsigned keyRows = 0;
    for (uint32_t y = 0; y < header.height; ++y) {
        Uint16* to = reinterpret_cast<Uint16*>(reinterpret_cast<Uint8*>(pixels) + y * pitch);
        packRgbRow(raw + y * (header.rowBytes() + 1) + 1, reinterpret_cast<Word*>(to), header.width, shares);
        keyRows += hasKeyPixel(to, header.width);
    }
    return keyRows;
}

} // namespace

void freeDecodedPicture(DecodedPicture& picture)
{
    SDL_FreeSurface(picture.surface);
    delete[] picture.pixels;
    delete picture.runs;
    picture.surface = nullptr;
    picture.pixels = nullptr;
    picture.runs = nullptr;
}

PngDecode decodePng565(const unsigned char* bytes, size_t size, const SDL_PixelFormat* format, DecodedPicture& out,
                       std::string& why)
{
    PngHeader header;
    const PngDecode kind = readHeader(bytes, size, format, header, why);
    if (kind != PngDecode::Decoded)
        return kind;
    PngChunks chunks;
    if (!readChunks(bytes, size, chunks, why))
        return PngDecode::Damaged;
    if (header.type == 3 && chunks.paletteSize == 0) {
        why = "a palette picture without its palette";
        return PngDecode::Damaged;
    }

    const size_t rawSize = header.rawSize();
    std::unique_ptr<unsigned char[]> raw(new unsigned char[rawSize]); // every byte is written before it is read
    if (!inflateImage(chunks.packed, raw.get(), rawSize)) {
        why = "its image data does not inflate to its size";
        return PngDecode::Damaged;
    }
    if (!unfilterRows(raw.get(), header)
        || (header.type == 3 && !indicesInPalette(raw.get(), rawSize, chunks.paletteSize))) {
        why = "damaged image data (an unknown row filter or a colour outside the palette)";
        return PngDecode::Damaged;
    }

    // The pixels go into a buffer of ours, every one written: SDL would zero
    // a surface of its own first. The pitch is the one SDL gives (a multiple of 4).
    const size_t pitch = (static_cast<size_t>(header.width) * 2 + 3) & ~static_cast<size_t>(3);
    std::unique_ptr<Uint16[]> pixels(new Uint16[pitch / 2 * header.height]);
    bool keyColour = false;
    std::unique_ptr<PixelRuns> runs;
    if (header.type == 3) {
        packPaletteRows(raw.get(), header, chunks, pixels.get(), pitch);
        // A palette names every colour the picture uses (artgen writes no others):
        // whether one of them is the key is known from the palette alone.
        int keys = 0, keyEntry = 0;
        for (int i = 0; i < chunks.paletteSize; ++i)
            if (chunks.colours[i] == 0) {
                keys += 1;
                keyEntry = i;
            }
        keyColour = keys > 0;
        // With one entry for the key, its runs are found in the bytes, a word of them a step.
        if (keys == 1 && !blitInMemory) {
            runs.reset(new PixelRuns);
            findByteRuns(raw.get() + 1, header.width + 1, static_cast<int>(header.width), static_cast<int>(header.height),
                         static_cast<unsigned char>(keyEntry), *runs);
        }
    } else {
        keyColour = packRgbRows(raw.get(), header, pixels.get(), pitch) != 0;
    }
    const int keysFlags = chunks.keysFlags;
    if (keysFlags >= 0 && ((keysFlags & pictureHasKeyPixels) != 0) != keyColour) {
        why = keyColour ? "its key flags say it has no transparent pixel, but it has"
                        : "its key flags say it has transparent pixels, but it has none";
        return PngDecode::Damaged;
    }

    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(pixels.get(), static_cast<int>(header.width),
                                                    static_cast<int>(header.height), 16, static_cast<int>(pitch),
                                                    format->Rmask, format->Gmask, format->Bmask, 0);
    if (!surface) {
        why = SDL_GetError();
        return PngDecode::Damaged;
    }
    out.surface = surface;
    out.pixels = pixels.release();
    out.runs = runs.release();
    // Without flags an unused palette entry could be the key: the pixels decide.
    out.keysKnown = keysFlags >= 0 || header.type == 2 || !keyColour;
    out.keyed = keyColour;
    out.runLength = keysFlags >= 0 && (keysFlags & pictureRunLengthKeys) != 0;
    return PngDecode::Decoded;
}
