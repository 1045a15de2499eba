// The game's own decoding of its pictures: the very pixels SDL_image and SDL's
// conversion give, and the key flags held to the colours they describe.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/data_file.h"
#include "gfx/picture_keys.h"
#include "png_write.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

struct DecodeCase {
    const char* name;
    int colours;      // distinct colours; over 256 gives an RGB file
    bool blackPixels; // some pixels are the key colour
    uint8_t flags;    // what the file's keYs chunk says
    bool accepted;
};

// A case is accepted exactly when pictureHasKeyPixels in flags agrees with blackPixels. The three
// rejected cases break that agreement, in both directions for palette files.
const DecodeCase decodeCases[] = {
    {"palette_opaque", 40, false, 0, true},
    {"palette_keyed", 40, true, pictureHasKeyPixels | pictureRunLengthKeys, true},
    {"rgb_opaque", 600, false, 0, true},
    {"rgb_keyed", 600, true, pictureHasKeyPixels, true},
    {"palette_says_opaque_but_has_black", 40, true, 0, false},
    {"palette_says_keyed_but_has_none", 40, false, pictureHasKeyPixels, false},
    {"rgb_says_opaque_but_has_black", 600, true, 0, false},
};

class PngDecode : public ::testing::TestWithParam<DecodeCase> {
protected:
    // The test body reads screen->format, so the screen has to be open before it runs.
    void SetUp() override { openTestScreen(); }
};

// Colours repeat every `colours` pixels. Red and green carry c % 31 and c / 31, so they differ for
// each c below 961: c = 40 gives 80, 12, 48. Red and blue start at 8, which survives a cut to five
// bits (8 >> 3 = 1), so only the holes come out black.
std::vector<uint8_t> picturePixels(int w, int h, int colours, bool black)
{
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) {
        const int c = i % colours;
        const bool hole = black && i % 11 == 5;
        rgb.push_back(hole ? 0 : static_cast<uint8_t>(8 + c % 31 * 8));
        rgb.push_back(hole ? 0 : static_cast<uint8_t>(4 + c / 31 % 31 * 8));
        rgb.push_back(hole ? 0 : static_cast<uint8_t>(8 + c * 7 % 240));
    }
    return rgb;
}

TEST_P(PngDecode, GivesSdlImagesPixelsAndHoldsTheKeyFlagsToThem)
{
    const DecodeCase& c = GetParam();
    // 37 x 29 is 1073 pixels, enough for all 600 colours of the RGB cases to come up.
    const int w = 37, h = 29;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("delvaron-decode-" + std::to_string(getpid()) + ".png")).string();
    const std::vector<uint8_t> rgb = picturePixels(w, h, c.colours, c.blackPixels);
    ASSERT_TRUE(writeGamePicture(path.c_str(), w, h, rgb.data(), c.flags));

    DecodedPicture picture;
    std::string why;
    const bool read = readPicture(path.c_str(), screen->format, picture, why);
    // Loaded for rejected cases too: the picture itself must be readable, leaving the flags as the
    // reason to refuse it. Both readers need the file, so it is removed only afterwards.
    SDL_Surface* reference = IMG_Load(path.c_str());
    std::filesystem::remove(path);
    ASSERT_NE(reference, nullptr);
    SDL_Surface* expected = SDL_ConvertSurface(reference, screen->format, SDL_SWSURFACE);
    SDL_FreeSurface(reference);

    EXPECT_EQ(read, c.accepted) << why;
    if (read) {
        EXPECT_TRUE(picture.keysKnown);
        EXPECT_EQ(picture.keyed, c.blackPixels);
        EXPECT_EQ(picture.runLength, (c.flags & pictureRunLengthKeys) != 0);
        ASSERT_EQ(picture.surface->w, w);
        ASSERT_EQ(picture.surface->h, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(pixelAt(picture.surface, x, y), pixelAt(expected, x, y)) << "at " << x << ", " << y;
        freeDecodedPicture(picture);
    } else {
        // A refusal for some other reason, such as a failed open, must not pass for the flag
        // check.
        EXPECT_NE(why.find("key flags"), std::string::npos) << why;
    }
    SDL_FreeSurface(expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PngDecode, ::testing::ValuesIn(decodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

} // namespace
