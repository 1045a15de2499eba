#include "gfx/data_file.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

bool readDataFile(const char* path, size_t maxBytes, std::vector<unsigned char>& bytes, std::string& why)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "a file of " + std::to_string(static_cast<long long>(st.st_size)) + " bytes, more than any of the game's";
        close(fd);
        return false;
    }
    // One byte more than allowed tells a file that grew since fstat.
    bytes.resize(maxBytes + 1);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (got > maxBytes) {
        why = "more bytes than any of the game's files";
        return false;
    }
    bytes.resize(got);
    return true;
}

namespace {

// The size of every picture of the game: single files (first < 0) and
// numbered families, stem + number with `digits` digits, first to last.
struct CatalogueEntry {
    const char* stem;
    int first, last, digits;
    int width, height;
};

const CatalogueEntry catalogue[] = {
    {"splash", -1, 0, 0, 320, 240},
    {"loading_bar", -1, 0, 0, 208, 16},
    {"loading_prog", -1, 0, 0, 18, 10},
    {"buffer", -1, 0, 0, 320, 240},
    {"back", 0, 8, 1, 320, 240},
    {"font1", -1, 0, 0, 464, 8},
    {"font2", -1, 0, 0, 464, 8},
    {"menu_selector", -1, 0, 0, 152, 100},
    {"menu_bar2", -1, 0, 0, 320, 14},
    {"menu_medal1", -1, 0, 0, 14, 16},
    {"menu_medal2", -1, 0, 0, 14, 16},
    {"menu_prev", 1, 3, 1, 3, 3},
    {"menu_select1", -1, 0, 0, 42, 32},
    {"menu_select2", -1, 0, 0, 48, 12},
    {"menu_block1", -1, 0, 0, 34, 26},
    {"menu_block2", -1, 0, 0, 34, 26},
    {"steps", -1, 0, 0, 56, 24},
    {"question", -1, 0, 0, 144, 40},
    {"menu_bar1", -1, 0, 0, 320, 14},
    {"selector1_", 0, 7, 1, 20, 20},
    {"selector2_", 0, 3, 1, 20, 20},
    {"marker_start_", 1, 4, 1, 16, 16},
    {"marker_corner_", 1, 4, 1, 16, 16},
    {"marker_straight_h", -1, 0, 0, 16, 16},
    {"marker_straight_v", -1, 0, 0, 16, 16},
    {"tile_grey_", 0, 8, 1, 16, 16},
    {"tile_white_", 0, 14, 2, 16, 16},
    {"tile_black_", 0, 14, 2, 16, 16},
};

// A PNG file of a game picture is its pixels and little else, even stored
// without compression: 320 x 240 x 4 bytes are 300 KB.
constexpr size_t maxPictureBytes = 4u << 20;

uint32_t bigEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

std::string sizeText(long long w, long long h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

} // namespace

bool catalogueImageSize(const std::string& name, int& width, int& height)
{
    for (const CatalogueEntry& e : catalogue) {
        bool match = e.first < 0 && name == std::string(e.stem) + ".png";
        for (int i = e.first; i >= 0 && i <= e.last && !match; ++i) {
            char file[64];
            std::snprintf(file, sizeof file, "%s%0*d.png", e.stem, e.digits, i);
            match = name == file;
        }
        if (match) {
            width = e.width;
            height = e.height;
            return true;
        }
    }
    return false;
}

SDL_Surface* readPicture(const char* path, std::string& why)
{
    std::vector<unsigned char> bytes;
    if (!readDataFile(path, maxPictureBytes, bytes, why))
        return nullptr;

    // The size is judged from the header, before a single pixel is decoded: a
    // picture many times too big must cost nothing but this look. libpng
    // takes only a PNG whose first chunk is IHDR, so these are its sizes.
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        why = "not a PNG picture";
        return nullptr;
    }
    const long long width = bigEndian32(bytes.data() + 16);
    const long long height = bigEndian32(bytes.data() + 20);
    const char* slash = std::strrchr(path, '/');
    int expectedWidth = 0, expectedHeight = 0;
    if (catalogueImageSize(slash ? slash + 1 : path, expectedWidth, expectedHeight)) {
        if (width != expectedWidth || height != expectedHeight) {
            why = "expected " + sizeText(expectedWidth, expectedHeight) + " pixels, the file is " + sizeText(width, height);
            return nullptr;
        }
    } else {
        for (const CatalogueEntry& e : catalogue) {
            expectedWidth = e.width > expectedWidth ? e.width : expectedWidth;
            expectedHeight = e.height > expectedHeight ? e.height : expectedHeight;
        }
        if (width > expectedWidth || height > expectedHeight) {
            why = "the file is " + sizeText(width, height) + " pixels, larger than any picture of the game ("
                + sizeText(expectedWidth, expectedHeight) + ")";
            return nullptr;
        }
    }

    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!loaded) {
        why = IMG_GetError();
        return nullptr;
    }
    if (loaded->w != width || loaded->h != height) {
        why = "decoded as " + sizeText(loaded->w, loaded->h) + " pixels, the header says " + sizeText(width, height);
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    return loaded;
}
