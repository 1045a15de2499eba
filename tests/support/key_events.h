#pragma once
// A key going down or up, queued as the keyboard would deliver it.
#include <SDL.h>

void pushKey(SDLKey key, bool down);
