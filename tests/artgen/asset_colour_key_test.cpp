// Transparency after the game's 16-bit conversion: pictures that must cover their whole
// area have no key-coloured pixel; sprites are see-through around their shape; the
// animation frames tell their story (turn over, break up).
#include "asset_pixels.h"
#include "gfx/sprite.h"
#include "test_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Gives 36 names: 2 full pictures, 9 backgrounds, 9 grey tiles and frames 00 to 07 of both
// colours. The tile frames stop at 07 because the later ones belong to the sweep, where 11 and 12
// must show the cell beneath.
std::vector<std::string> opaqueImages()
{
    std::vector<std::string> names = {"splash.png", "buffer.png"};
    for (int i = 0; i <= 8; ++i) {
        names.push_back("back" + std::to_string(i) + ".png");
        names.push_back("tile_grey_" + std::to_string(i) + ".png");
    }
    for (const char* set : {"white", "black"})
        for (int f = 0; f <= 7; ++f) {
            char b[32];
            std::snprintf(b, sizeof b, "tile_%s_%02d.png", set, f);
            names.push_back(b);
        }
    return names;
}

// Frame numbers are padded to two digits, so frame 4 of white is tile_white_04.png.
std::string tile(const char* set, int frame)
{
    char b[32];
    std::snprintf(b, sizeof b, "tile_%s_%02d.png", set, frame);
    return b;
}

// Mean difference per channel between two pictures of the same size.
double difference(const Pixels& a, const Pixels& b)
{
    // The loop runs over a's bytes and reads b at the same index, so b must be at least as large,
    // and a must not be empty because its size is the divisor. The flip test asserts that its
    // pictures are loaded first.
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    return sum / a.rgb.size();
}

} // namespace

TEST(AssetColourKey, FullPicturesAndStillTilesHaveNoTransparentPixel)
{
    for (const std::string& name : opaqueImages()) {
        Pixels p = asset(name);
        ASSERT_TRUE(p.loaded()) << dataPath(name);
        EXPECT_EQ(p.visibleCount(), p.w * p.h) << name << " has pixels that turn transparent in 16 bits";
    }
}

// Asks the same question as the test above, but of the surface loadImage returns, so the result
// does not rest on keyColour copying the conversion correctly.
TEST(AssetColourKey, TheGamesLoaderFindsNoKeyColourInThem)
{
    openTestScreen();
    for (const std::string& name : opaqueImages()) {
        SDL_Surface* img = loadImage(dataPath(name).c_str());
        ASSERT_NE(img, nullptr) << name;
        // Black is mapped through each surface's own format, because the comparison below is
        // between raw pixel values.
        const uint32_t key = SDL_MapRGB(img->format, 0, 0, 0);
        int keyed = 0;
        for (int y = 0; y < img->h; ++y)
            for (int x = 0; x < img->w; ++x)
                keyed += pixelAt(img, x, y) == key ? 1 : 0;
        EXPECT_EQ(keyed, 0) << name << " after loadImage";
        SDL_FreeSurface(img);
    }
    // The counter-check: here a pixel must equal the key. If the comparison could not match at
    // all, the zero counts above would prove nothing.
    SDL_Surface* marker = loadImage(dataPath("marker_straight_h.png").c_str());
    EXPECT_EQ(pixelAt(marker, 0, 0), SDL_MapRGB(marker->format, 0, 0, 0)) << "a marker's corner stays see-through";
    SDL_FreeSurface(marker);
}

TEST(AssetColourKey, SpritesAreTransparentAroundTheirShape)
{
    // name, and a point that must be see-through
    struct Case {
        std::string name;
        int x, y;
    };
    std::vector<Case> cases = {{"menu_medal1.png", 0, 15}, {"menu_medal2.png", 13, 15}, {"menu_select1.png", 21, 16}};
    // Adds the four corners of each 16 x 16 marker: bit 0 of corner picks x and bit 1 picks y, so
    // corner 2 gives (0, 15) and corner 3 gives (15, 15).
    for (const char* m : {"marker_start_1", "marker_start_2", "marker_start_3", "marker_start_4", "marker_corner_1",
                          "marker_corner_2", "marker_corner_3", "marker_corner_4", "marker_straight_h", "marker_straight_v"})
        for (int corner = 0; corner < 4; ++corner)
            cases.push_back({std::string(m) + ".png", corner & 1 ? 15 : 0, corner & 2 ? 15 : 0});
    for (const Case& c : cases) {
        Pixels p = asset(c.name);
        ASSERT_TRUE(p.loaded()) << dataPath(c.name);
        EXPECT_TRUE(p.transparent(c.x, c.y)) << c.name << " at (" << c.x << ", " << c.y << ")";
        // A wholly black picture would pass the check of the single point, so something visible is
        // required too.
        EXPECT_GT(p.visibleCount(), 0) << c.name << " shows nothing";
    }
}

TEST(AssetColourKey, CursorsLeaveMostOfTheTileVisible)
{
    for (int i = 0; i < 12; ++i) {
        // Numbers 0 to 7 are the first set's frames, 8 to 11 become selector2_0 to selector2_3.
        std::string name = i < 8 ? "selector1_" + std::to_string(i) + ".png" : "selector2_" + std::to_string(i - 8) + ".png";
        Pixels p = asset(name);
        ASSERT_TRUE(p.loaded()) << dataPath(name);
        // Only the 16 x 16 cell in the middle counts. In a picture 20 pixels wide ox is 2, so
        // columns 2 to 17 are examined and the overhang is left out; at 16 pixels the offset is 0.
        int ox = (p.w - 16) / 2, oy = (p.h - 16) / 2;
        int coveredCell = p.visibleIn(ox, oy, ox + 16, oy + 16);
        EXPECT_GT(coveredCell, 8) << name << " is hardly visible";
        EXPECT_LT(coveredCell, 16 * 16 / 2) << name << " hides most of the tile under it";
    }
}

TEST(AssetColourKey, FontStripsHaveEveryGlyphOnATransparentGround)
{
    for (const char* name : {"font1.png", "font2.png"}) {
        Pixels p = asset(name);
        ASSERT_TRUE(p.loaded()) << dataPath(name);
        // Cells are as wide as the strip is high: with a height of 8 the width must be 464. The
        // loop below relies on that for its 8-pixel steps.
        ASSERT_EQ(p.w, 58 * p.h) << name;
        for (int cell = 0; cell < 58; ++cell) {
            int ink = p.visibleIn(cell * 8, 0, cell * 8 + 8, 8);
            // Cells follow ASCII from 33, so cell 0 is '!' and cell 57 is 'Z'. The space has no
            // cell.
            EXPECT_GT(ink, 2) << name << ": glyph '" << static_cast<char>(33 + cell) << "' is empty";
            // One blank outer column is enough, be it the first or the last of the cell.
            bool gap = p.visibleIn(cell * 8, 0, cell * 8 + 1, 8) == 0 || p.visibleIn(cell * 8 + 7, 0, cell * 8 + 8, 8) == 0;
            EXPECT_TRUE(gap) << name << ": glyph '" << static_cast<char>(33 + cell) << "' would touch its neighbours";
        }
    }
}

TEST(AssetColourKey, FlipTurnsTheTileIntoTheOtherColour)
{
    const char* sets[2] = {"white", "black"};
    for (int s = 0; s < 2; ++s) {
        // With two sets, 1 - s is the opposite colour. Each set's frame 00 serves as the reference
        // for its face, and the frames of the turn are judged by which reference they are nearer
        // to.
        Pixels own = asset(tile(sets[s], 0)), other = asset(tile(sets[1 - s], 0));
        Pixels first = asset(tile(sets[s], 1)), edge = asset(tile(sets[s], 4)), last = asset(tile(sets[s], 7));
        ASSERT_TRUE(own.loaded() && other.loaded() && first.loaded() && edge.loaded() && last.loaded());
        EXPECT_LT(difference(first, own), difference(first, other)) << sets[s] << " 01 still shows its own face";
        EXPECT_LT(difference(last, other), difference(last, own)) << sets[s] << " 07 shows the other face";
        // Needs no particular look of the edge, just that frame 04 has moved further from its own
        // face than frame 01.
        EXPECT_GT(difference(edge, own), difference(first, own)) << sets[s] << " 04 is the edge";
    }
}

TEST(AssetColourKey, SweepBreaksTheTileIntoFewerAndFewerFragments)
{
    for (const char* set : {"white", "black"}) {
        // A picture that cannot be read has no size and counts 0 visible pixels, so a missing
        // frame fails one of the comparisons below without a separate loaded() check.
        int struck = asset(tile(set, 8)).visibleCount();
        int broken = asset(tile(set, 11)).visibleCount();
        int last = asset(tile(set, 12)).visibleCount();
        // 256 is 16 x 16, the whole tile without a see-through pixel.
        EXPECT_EQ(struck, 256) << set << " 08: the wave strikes a whole tile";
        EXPECT_LT(broken, struck) << set << " 11 is broken, the cleared cell shows through";
        EXPECT_LT(last, broken) << set << " 12 holds only the last fragments";
        EXPECT_GT(last, 0) << set << " 12 still shows something";
        // These frames just have to load; nothing is asked of their pixel counts.
        for (int f : {9, 10, 13, 14})
            EXPECT_TRUE(asset(tile(set, f)).loaded()) << set << " " << f;
    }
}
