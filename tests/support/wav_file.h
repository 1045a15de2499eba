#pragma once
// A PCM WAV file as the tests read it: its format and its 16-bit samples.
#include <cstdint>
#include <string>
#include <vector>

struct Wav {
    bool ok = false; // a RIFF/WAVE file with a format chunk and 16-bit data
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int16_t> samples; // the first channel's
};

// A chunk longer than the file ends the reading (ok stays false if no data came first).
Wav readWav(const std::string& path);
