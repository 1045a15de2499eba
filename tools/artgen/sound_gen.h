#pragma once
// The sound effects, synthesised, and a plain PCM WAV writer.
#include <cstdint>
#include <string>
#include <vector>

constexpr int soundRate = 22050;

struct Sound {
    std::string name; // file name inside the data folder
    int rate = soundRate;
    std::vector<int16_t> samples; // mono
};

// A 35 ms tick; a 150 ms blip gliding from one frequency to another (Hz).
std::vector<int16_t> tick();
std::vector<int16_t> blip(double f0, double f1);

// The sounds of the catalogue, each made by the sound it names.
std::vector<Sound> allSounds();
bool writeWav(const char* path, const Sound& s);
