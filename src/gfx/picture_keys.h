#pragma once
// What the art generator records in each picture about its key colour, so that
// the game need not search the pixels for it: a private PNG chunk "keYs" of one
// byte. A picture without the chunk is searched as before.
#include <cstdint>

constexpr char pictureKeysChunk[5] = "keYs";

enum PictureKeyFlags : uint8_t {
    pictureHasKeyPixels = 1,  // some pixel is black on the 5-6-5 screen: drawn with the key
    pictureRunLengthKeys = 2, // drawn whole, so that run-length keys pay (not a font strip)
};
