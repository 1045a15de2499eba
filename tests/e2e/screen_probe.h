#pragma once
// Whether the frame just shown holds a given text or image where the game
// draws it: drawing it once more over the screen changes no pixel. The screen
// is put back as it was afterwards. Before the loading screen has loaded the
// font or image, nothing is shown.
#include <SDL.h>

#include "gfx/text.h"

bool textShown(SDL_Surface* font, int x, int y, TextAlign align, const char* text);
bool imageShown(SDL_Surface* image, int x, int y);
