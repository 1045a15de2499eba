#pragma once
// A collection for driving the menu directly: 70 offered puzzles, nothing
// solved, fixture images, and the buttons set frame by frame through real
// joystick events.
#include <initializer_list>

#include "collection/collection.h"

enum Button { Left = 2, Right = 6, B = 13, Y = 15 };

// The one collection of the test executable, freshly built as after start-up:
// selected 0, speed 6.0, waitForBRelease set, every record a blank 5 x 4 board.
PuzzleCollection& freshMenu();

// Exactly these buttons held from now on, as pollButtons sees them.
void hold(std::initializer_list<int> held);

struct SDL_Surface;

// Puts another image behind an asset handle for one test, then frees it and
// puts the fixture image back.
struct ImageSwap {
    SDL_Surface** handle;
    SDL_Surface* original;
    ImageSwap(SDL_Surface** handle, SDL_Surface* replacement);
    ~ImageSwap();
};
