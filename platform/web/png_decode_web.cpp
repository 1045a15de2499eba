// The browser's pictures: its SDL keeps every surface as 32-bit RGBA, and
// SDL_image (stb_image) decodes them; there is no zlib to inflate with here.
#include "gfx/png_decode.h"

PngDecode decodePng565(const unsigned char*, size_t, const SDL_PixelFormat*, DecodedPicture&, std::string&)
{
    return PngDecode::NotOurKind;
}
