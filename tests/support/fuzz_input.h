#pragma once
// A fuzzer's input written to a real file, so that it reaches the game's own
// reader as a player's file would. False when the file cannot be written.
#include <cstdint>
#include <cstdio>
#include <string>

inline bool writeFuzzInput(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
