/*
 * Reads a data file whole into memory with plain system calls and turns a picture's bytes into a
 * surface of the wanted pixel format. A picture passes through stages, each of which can end it
 * with a reason in `why`: the bounded read, the look at its header, the size check against the
 * catalogue, then decoding. The game's own PNG decoder goes first, and SDL_image takes only what
 * that decoder declines as not its kind.
 */
#include "gfx/data_file.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "gfx/catalogue.h"
#include "shell/interrupted_calls.h"

bool readDataFile(const char* path, size_t maxBytes, DataBytes& bytes, std::string& why)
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
    // Checked before the buffer is allocated, so `maxBytes` bounds the memory as well as the read.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "a file of " + std::to_string(static_cast<long long>(st.st_size)) + " bytes, more than any of the game's";
        close(fd);
        return false;
    }
    // Sized by the file, and one byte more, which tells a file that grew since fstat.
    const size_t room = static_cast<size_t>(st.st_size) + 1;
    bytes.data.reset(new unsigned char[room]);
    size_t got = 0;
    int interrupted = 0;
    while (got < room) {
        const ssize_t n = read(fd, bytes.data.get() + got, room - got);
        // The count runs over the whole file, not per read; once the tries are used up, EINTR
        // falls through and is reported like any other error.
        if (n < 0 && errno == EINTR && ++interrupted < interruptedTries)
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
    // For a file of 100 bytes the buffer has room for 101, so a 101st byte shows that it grew.
    if (got > static_cast<size_t>(st.st_size)) {
        why = "a file that grew while it was read";
        return false;
    }
    bytes.size = got;
    return true;
}

namespace {

// A PNG file of a game picture is its pixels and little else, even stored
// without compression: 320 x 240 x 4 bytes are 300 KB.
constexpr size_t maxPictureBytes = 4u << 20;

// The casts come before the shifts because a byte of 0x80 or more, promoted to int, would overflow
// when shifted by 24. The bytes 00 00 01 40 give 320.
uint32_t bigEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

std::string sizeText(long long w, long long h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

} // namespace

bool readPicture(const char* path, const SDL_PixelFormat* format, DecodedPicture& picture, std::string& why)
{
    DataBytes bytes;
    if (!readDataFile(path, maxPictureBytes, bytes, why))
        return false;

    // The size is judged from the header, before a single pixel is decoded: a
    // picture many times too big must cost nothing but this look. libpng
    // takes only a PNG whose first chunk is IHDR, so these are its sizes.
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach to the end of the height: signature 8, chunk length 4, name 4, width 4,
    // height 4.
    if (bytes.size < 24 || std::memcmp(bytes.data.get(), signature, 8) != 0 || std::memcmp(bytes.data.get() + 12, "IHDR", 4) != 0) {
        why = "not a PNG picture";
        return false;
    }
    // Held in 64 bits, a header value of 0xFFFFFFFF stays a huge positive number and fails the
    // size checks; as an int it would be negative and pass the "larger than" test.
    const long long width = bigEndian32(bytes.data.get() + 16);
    const long long height = bigEndian32(bytes.data.get() + 20);
    const char* slash = std::strrchr(path, '/');
    int expectedWidth = 0, expectedHeight = 0;
    if (catalogueImageSize(slash ? slash + 1 : path, expectedWidth, expectedHeight)) {
        if (width != expectedWidth || height != expectedHeight) {
            why = "expected " + sizeText(expectedWidth, expectedHeight) + " pixels, the file is " + sizeText(width, height);
            return false;
        }
    } else {
        largestCatalogueImage(expectedWidth, expectedHeight);
        if (width > expectedWidth || height > expectedHeight) {
            why = "the file is " + sizeText(width, height) + " pixels, larger than any picture of the game ("
                + sizeText(expectedWidth, expectedHeight) + ")";
            return false;
        }
    }

    switch (decodePng565(bytes.data.get(), bytes.size, format, picture, why)) {
    case PngDecode::Decoded:
        return true;
    // Final: a damaged file is not offered to SDL_image, and `why` already holds the decoder's
    // reason.
    case PngDecode::Damaged:
        return false;
    case PngDecode::NotOurKind:
        break;
    }

    // The 1 makes SDL_image close the memory stream, but the bytes stay owned by `bytes`, which
    // must outlive this call.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data.get(), static_cast<int>(bytes.size)), 1);
    if (!loaded) {
        why = IMG_GetError();
        return false;
    }
    if (loaded->w != width || loaded->h != height) {
        why = "decoded as " + sizeText(loaded->w, loaded->h) + " pixels, the header says " + sizeText(width, height);
        SDL_FreeSurface(loaded);
        return false;
    }
    picture.surface = SDL_ConvertSurface(loaded, const_cast<SDL_PixelFormat*>(format), SDL_HWSURFACE);
    SDL_FreeSurface(loaded);
    if (!picture.surface) {
        why = std::string("cannot convert it: ") + SDL_GetError();
        return false;
    }
    // Nothing on this path has looked for key pixels.
    picture.keysKnown = false;
    return true;
}
