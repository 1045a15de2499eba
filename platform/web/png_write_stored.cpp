// The replay runner's PNG writing in the browser, where there is no libpng:
// the same functions, writing the image data as stored (uncompressed) deflate
// blocks. The pixels are what matter to the tests, not the file's size.
#include "png_write.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "gfx/colour_key.h"
#include "gfx/memory_blit.h"

namespace {

uint32_t crcTable[256];

void makeCrcTable()
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

uint32_t crc(const uint8_t* data, size_t n, uint32_t c = 0xffffffffu)
{
    for (size_t i = 0; i < n; ++i)
        c = crcTable[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c;
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc(body.data(), body.size()) ^ 0xffffffffu);
}

// The whole file; empty when there is no picture.
std::vector<uint8_t> pngBytes(int w, int h, const uint8_t* rgb)
{
    if (w <= 0 || h <= 0 || rgb == nullptr)
        return {};
    makeCrcTable();
    // Every row with filter type 0 (none) in front.
    std::vector<uint8_t> raw;
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb + y * rowBytes, rgb + (y + 1) * rowBytes);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size();) {
        const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(w));
    put32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

// The browser's surfaces are all 32-bit. Drawn in memory, the screen's buffer
// is the picture; else it is read back from the canvas. Empty when it cannot be had.
std::vector<uint8_t> surfaceRgb(SDL_Surface* s)
{
    if (s == nullptr || s->format->BytesPerPixel != 4)
        return {};
    std::vector<uint8_t> rgb(static_cast<size_t>(s->w) * s->h * 3);
    const bool readBack = !blitInMemory || !s->pixels;
    if (readBack)
        lockPixels(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint8_t* out = &rgb[(static_cast<size_t>(y) * s->w + x) * 3];
            SDL_GetRGB(row[x], s->format, &out[0], &out[1], &out[2]);
        }
    }
    if (readBack)
        SDL_UnlockSurface(s);
    return rgb;
}

} // namespace

bool writePngRgb(const char* path, int w, int h, const uint8_t* rgb)
{
    const std::vector<uint8_t> png = pngBytes(w, h, rgb);
    if (png.empty())
        return false;
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::remove(path);
    return ok;
}

bool saveSurfacePng(SDL_Surface* s, const char* path)
{
    const std::vector<uint8_t> rgb = surfaceRgb(s);
    return !rgb.empty() && writePngRgb(path, s->w, s->h, rgb.data());
}

bool saveSurfacePngTo(SDL_Surface* s, int fd)
{
    const std::vector<uint8_t> rgb = surfaceRgb(s);
    const std::vector<uint8_t> png = rgb.empty() ? std::vector<uint8_t>() : pngBytes(s->w, s->h, rgb.data());
    bool ok = !png.empty();
    for (size_t at = 0; ok && at < png.size();) {
        const ssize_t n = write(fd, png.data() + at, png.size() - at);
        ok = n > 0;
        at += ok ? static_cast<size_t>(n) : 0;
    }
    if (!ok && ftruncate(fd, 0) != 0) {
        // Left as far as it got: the name may lead elsewhere by now, so it is not removed.
    }
    return close(fd) == 0 && ok;
}
