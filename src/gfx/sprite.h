#pragma once
// Images in the screen's format with black as the transparent colour, drawn by their centre.
#include <SDL.h>

SDL_Surface* loadImage(const char* path);
void drawCentered(SDL_Surface* image, int x, int y);
void blitCentered(SDL_Surface* image, SDL_Surface* target, int x, int y);
// Part of an image (all of it when `part` is null) at `at`, as SDL_UpperBlit
// would put it: every drawing of a loaded image goes through here.
void blitPart(SDL_Surface* image, SDL_Rect* part, SDL_Surface* target, SDL_Rect* at);
