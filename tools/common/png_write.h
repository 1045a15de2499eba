#pragma once
// Writing PNG files for the tools: the art generator's images and the replay runner's screenshots.
#include <SDL.h>
#include <cstdint>

// Writes a w x h picture given as rows of packed 8-bit R, G, B triples, top row first.
// The file carries no time stamp, so the same pixels always give the same bytes.
// Returns false (and removes a partly written file) when the file cannot be written.
bool writePngRgb(const char* path, int w, int h, const uint8_t* rgb);
// A picture of the game: with a palette when it has 256 colours or fewer (most
// have a few dozen), and the key flags (gfx/picture_keys.h) in their chunk.
bool writeGamePicture(const char* path, int w, int h, const uint8_t* rgb, uint8_t keys);
// The same with a fourth byte of opacity per pixel (the desktop icons).
bool writePngRgba(const char* path, int w, int h, const uint8_t* rgba);

// Writes any SDL surface (8, 16, 24 or 32 bits per pixel) as an RGB PNG.
bool saveSurfacePng(SDL_Surface* s, const char* path);
// The same into a file already open for writing (and emptied), which is
// closed; the name it was opened by is never looked up again. A file that
// could not be written whole is left empty.
bool saveSurfacePngTo(SDL_Surface* s, int fd);
