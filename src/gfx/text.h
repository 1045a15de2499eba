#pragma once
// Bitmap-font text: a font is one row of square glyph cells starting at '!'.
#include <SDL.h>
#include <cstdint>

enum class TextAlign : int32_t { Left = 0, Centre = 1, Right = 2 };

void drawText(SDL_Surface* font, int x, int y, TextAlign align, const char* text);
void drawNumber(SDL_Surface* font, int x, int y, TextAlign align, int32_t value);
