#pragma once
// Finished pictures (8-bit RGB, black = transparent) and how the game puts them on the
// screen: used for the contact sheet and the mock screens.
#include "image.h"

#include <cstdint>
#include <map>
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
void blitKeyed(Picture& dst, const Picture& src, int left, int top);
void blitCentredPic(Picture& dst, const Picture& src, int x, int y); // half sizes rounded down
// Text in a font strip, anchored as the game anchors it (align 0 left, 1 centre, 2 right).
void drawTextPic(Picture& dst, const Picture& font, int x, int y, int align, const char* text);
Picture enlarge(const Picture& p, int factor);
bool savePicture(const Picture& p, const std::string& path);

using PictureSet = std::map<std::string, Picture>; // by file name

// Contact sheet: every image at 3x with its file name; order is the order given.
Picture contactSheet(const std::vector<std::pair<std::string, Picture>>& images);

// Mock screens composed from the finished pictures, written into dir as mock_*.png.
bool writeMockScreens(const PictureSet& set, const std::string& dir);
