#pragma once
// The three sound effects, synthesised, and a plain PCM WAV writer.
#include <cstdint>
#include <string>
#include <vector>

struct Sound {
    std::string name; // file name inside the data folder
    int rate = 22050;
    std::vector<int16_t> samples; // mono
};

std::vector<Sound> allSounds();
bool writeWav(const char* path, const Sound& s);
