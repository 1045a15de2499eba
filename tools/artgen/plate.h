#pragma once
// Bevelled plates and recessed wells: the building block of the menu, counter and dialog art.
#include "image.h"

struct Plate {
    float x0, y0, x1, y1; // rectangle in pixel units, [x0, x1) x [y0, y1)
    float radius;
    Px top, bottom;      // face gradient
    Px light, dark;      // bevel colours (light from the upper left)
    Px outline;          // one-pixel outer line; coverage 0 for none
    float bevel;         // bevel width in pixels
    bool sunken = false; // a well: the lighting is reversed
};

// Colour of the plate at (x, y), or transparent outside it.
Px plateAt(const Plate& p, float x, float y);

// Renders the plate over the image with 4 x 4 samples per pixel.
void drawPlate(Image& img, const Plate& p);
