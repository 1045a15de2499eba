#pragma once
// The three sound effects, played on the mixer's first free channel.
#include <SDL_mixer.h>

Mix_Chunk* loadSound(const char* path);
void playSound(Mix_Chunk* sound, int loops);
