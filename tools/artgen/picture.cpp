/*
 * Converts images to packed RGB bytes and passes them to the PNG writer.
 */
#include "picture.h"

#include "png_write.h"

Picture finish(const Image& img, bool dither)
{
    return Picture{img.w, img.h, finishRgb(img, dither)};
}

Picture blankPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        p.rgb[i] = r;
        p.rgb[i + 1] = g;
        p.rgb[i + 2] = b;
    }
    return p;
}

// The shifts drop the bits RGB565 loses: (7, 3, 7) gives 0 and is key, (8, 0, 0) is not.
bool isKey(const uint8_t* p) { return ((p[0] >> 3) | (p[1] >> 2) | (p[2] >> 3)) == 0; }

bool savePicture(const Picture& p, const std::string& path) { return writePngRgb(path.c_str(), p.w, p.h, p.rgb.data()); }
