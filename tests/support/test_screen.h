#pragma once
// Shared ground for tests that draw or take input: a headless 320x240 screen,
// solid fixture images that tell apart by colour what was drawn where, and
// real SDL events pushed onto the queue for pollButtons to read.
#include <SDL.h>

#include <cstdint>

// Opens SDL (dummy drivers, from the test main) and the 320x240x16 screen once,
// creates a 320x240 canvas if there is none, and switches off frame waiting.
void openTestScreen();

// A w x h image in the screen's format with the black colour key, filled with
// one colour. (0, 0, 0) gives a wholly transparent image.
SDL_Surface* solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b);

// Every asset handle set to a fixture image of the real size class, each with
// a colour of its own (see fixtureColour); sounds stay null (silent).
void installFixtureAssets();

// The colour installFixtureAssets gives the image behind a handle, by the
// handle's address: e.g. fixtureColour(&greyTileImages[8]).
uint32_t fixtureColour(SDL_Surface* const* handle);

// The screen-format pixel value at (x, y) of a 16-bit surface.
uint32_t pixelAt(SDL_Surface* surface, int x, int y);
// The screen-format value of an RGB colour.
uint32_t mapColour(uint8_t r, uint8_t g, uint8_t b);
void fillSurface(SDL_Surface* surface, uint8_t r, uint8_t g, uint8_t b);

// Pushes a joystick button event (console numbering) onto SDL's queue.
void pushButton(int number, bool down);
// Releases every button (events pushed and polled), leaving the queue empty.
void releaseAllButtons();
