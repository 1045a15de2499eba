// The floors the frame and loading figures are set against, each the bare
// work with nothing of the game or SDL around it, counted like a frame (one
// callgrind dump each; on the console's CPU, bench/qemu's marks):
//   copy     one copy of a 320 x 240 screen of 16-bit pixels (memcpy);
//   fill     one fill of that screen with one colour;
//   inflate  every picture of the data folder inflated from its IDAT data
//            (one zlib call each, as the game does; no checksums);
//   pack     the same, then packed to 5-6-5 through a palette table, a pixel at
//            a time (the RGB picture by shifts).
// Files are read before counting starts. Run as
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no floors KIND DATA_FOLDER
#include <valgrind/callgrind.h>
#include <zlib.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t bigEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

struct Picture {
    uint32_t width = 0, height = 0;
    int type = 0;
    std::vector<unsigned char> idat;
    uint16_t colours[256] = {};
};

bool readPicture(const std::string& path, Picture& picture)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 33 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    picture.width = bigEndian32(bytes.data() + 16);
    picture.height = bigEndian32(bytes.data() + 20);
    picture.type = bytes[25];
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = bigEndian32(bytes.data() + at);
        const unsigned char* name = bytes.data() + at + 4;
        const unsigned char* data = name + 4;
        if (length > bytes.size() - at - 12)
            return false;
        if (std::memcmp(name, "IDAT", 4) == 0)
            picture.idat.insert(picture.idat.end(), data, data + length);
        if (std::memcmp(name, "PLTE", 4) == 0)
            for (uint32_t i = 0; i < length / 3 && i < 256; ++i)
                picture.colours[i] = static_cast<uint16_t>((data[3 * i] >> 3) << 11 | (data[3 * i + 1] >> 2) << 5 | data[3 * i + 2] >> 3);
        at += 12 + length;
    }
    return picture.idat.size() > 2;
}

bool inflatePicture(const Picture& picture, unsigned char* out, size_t size)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = const_cast<unsigned char*>(picture.idat.data() + 2);
    z.avail_in = static_cast<uInt>(picture.idat.size() - 2);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(size);
    const bool whole = inflate(&z, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&z);
    return whole;
}

void pack(const Picture& picture, const unsigned char* raw, uint16_t* to)
{
    const int bpp = picture.type == 3 ? 1 : 3;
    for (uint32_t y = 0; y < picture.height; ++y) {
        const unsigned char* from = raw + y * (picture.width * bpp + 1) + 1;
        uint16_t* row = to + y * picture.width;
        if (bpp == 1)
            for (uint32_t x = 0; x < picture.width; ++x)
                row[x] = picture.colours[from[x]];
        else
            for (uint32_t x = 0; x < picture.width; ++x, from += 3)
                row[x] = static_cast<uint16_t>((from[0] & 0xF8u) << 8 | (from[1] & 0xFCu) << 3 | from[2] >> 3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: floors KIND [DATA_FOLDER]\nkinds: copy fill inflate pack\n");
        return 2;
    }
    const std::string kind = argv[1];
    std::vector<Picture> pictures;
    size_t largest = 0, pixels = 0;
    if (kind == "inflate" || kind == "pack") {
        const std::string folder = argc > 2 ? argv[2] : "data";
        DIR* dir = opendir(folder.c_str());
        if (!dir) {
            std::fprintf(stderr, "floors: cannot read %s\n", folder.c_str());
            return 1;
        }
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0)
                continue;
            Picture picture;
            if (!readPicture(folder + "/" + name, picture)) {
                std::fprintf(stderr, "floors: %s is no PNG picture\n", name.c_str());
                return 1;
            }
            pictures.push_back(picture);
        }
        closedir(dir);
        for (const Picture& p : pictures) {
            largest = std::max<size_t>(largest, (p.width * (p.type == 3 ? 1 : 3) + 1) * p.height);
            pixels += static_cast<size_t>(p.width) * p.height;
        }
    } else if (kind != "copy" && kind != "fill") {
        std::fprintf(stderr, "floors: no kind \"%s\"\n", kind.c_str());
        return 2;
    }
    std::vector<uint16_t> screen(320 * 240, 1), other(320 * 240, 2);
    std::vector<unsigned char> raw(largest);
    std::vector<uint16_t> packed(320 * 240 * 4);
    bool good = true;

    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    if (kind == "copy") {
        std::memcpy(screen.data(), other.data(), screen.size() * 2);
    } else if (kind == "fill") {
        uint16_t* p = screen.data();
        for (size_t i = 0; i < screen.size(); ++i)
            p[i] = 0x1234;
    } else {
        for (const Picture& p : pictures) {
            const size_t size = (p.width * (p.type == 3 ? 1 : 3) + 1) * p.height;
            good = inflatePicture(p, raw.data(), size) && good;
            if (kind == "pack")
                pack(p, raw.data(), packed.data());
        }
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("frame");
    std::printf("floor: %s, %zu pictures, %zu pixels, checks %u\n", kind.c_str(), pictures.size(), pixels,
                static_cast<unsigned>(screen[7] + packed[3]));
    return good ? 0 : 1;
}
