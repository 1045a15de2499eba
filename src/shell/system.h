#pragma once
// Start-up, the paced frame, and the hand-over to the console's menu program: the
// platform floor of src/shell, beneath the program's entry in src/app.
#include <SDL.h>
#include <cstdint>

#include "shell/stopwatch.h"

extern SDL_Surface* screen;
extern SDL_Joystick* joystick;
extern Stopwatch frameStopwatch;
extern uint32_t frameCounter;

void initSystem();
void endFrame();
void exitToSystemMenu();

// Closes the audio device, then the font engine, and last SDL itself when
// asked: the order every way out of the game needs, since the mixer's thread
// must not outlive the libraries as they unload. The hand-over to the console's
// menu keeps SDL up (the replacing process releases the screen and joystick).
enum class SdlAtClose { StaysUp, Quits };
void closeMediaLibraries(SdlAtClose sdl);
