#pragma once
// Decoded asset images for the tests, with the game's transparency rule: a pixel is
// transparent exactly when its colour becomes black in the 16-bit screen format.
#include <cstdint>
#include <string>
#include <vector>

struct Pixels {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgb; // empty when the file could not be read
    bool loaded() const { return !rgb.empty(); }
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
    bool transparent(int x, int y) const;
    int visibleCount() const;
    int visibleIn(int x0, int y0, int x1, int y1) const; // [x0, x1) x [y0, y1)
};

std::string dataPath(const std::string& name); // the game folder's data/NAME
Pixels loadPixels(const std::string& path);   // via SDL_image, any PNG
Pixels asset(const std::string& name);        // loadPixels(dataPath(name))
bool keyColour(uint8_t r, uint8_t g, uint8_t b);
