#pragma once
// Finished pictures (8-bit RGB, black = transparent), written as PNG and laid out
// on the contact sheet.
#include "image.h"

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgb;
};

Picture finish(const Image& img, bool dither);
Picture blankPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b);
bool isKey(const uint8_t* p); // converts to black in RGB565: transparent
bool savePicture(const Picture& p, const std::string& path);

// Contact sheet: every image at 3x with its file name; order is the order given.
Picture contactSheet(const std::vector<std::pair<std::string, Picture>>& images);
