#pragma once
// Start-up, the paced frame, and the hand-over to the console's menu program: the
// platform floor of src/shell, beneath the program's entry in src/shell/entry.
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
