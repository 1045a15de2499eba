#pragma once
// Reading one picture or sound file of the data folder whole, safely.
#include <SDL.h>

#include <memory>
#include <string>

#include "gfx/png_decode.h"

// Reads the whole file into `bytes`, a buffer of the file's size. Opening never blocks (a FIFO in a file's
// place would hold the loading screen for ever); only a regular file of at
// most `maxBytes` is read. On failure returns false with the reason in `why`.
struct DataBytes {
    std::unique_ptr<unsigned char[]> data; // not zeroed first: every byte is the file's
    size_t size = 0;
};
bool readDataFile(const char* path, size_t maxBytes, DataBytes& bytes, std::string& why);

// Decodes the PNG picture at `path` into a surface of `format`, when its
// header gives the catalogue's size for its file name; a name outside the
// catalogue is held to the largest size in it. Nothing larger is ever decoded.
// On failure returns false with the reason in `why`.
bool readPicture(const char* path, const SDL_PixelFormat* format, DecodedPicture& picture, std::string& why);
