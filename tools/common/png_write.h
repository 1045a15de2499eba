#pragma once
// Writing a surface out as a PNG picture (8-bit RGB), for screenshots and tools.
#include <SDL.h>

// Writes the surface's pixels, whatever its pixel format; false when the file
// cannot be written.
bool saveSurfacePng(SDL_Surface* surface, const char* path);
