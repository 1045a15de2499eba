#include "shell/sound_pump.h"

#include <SDL.h>

// As many buffers as the device takes now; the mixer runs here, between frames.
void pumpSound()
{
    SDL_AudioPump();
}
