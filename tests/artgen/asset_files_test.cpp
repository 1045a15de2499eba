// Every file the game loads is in the data folder, with the size its place on the screen needs.
#include "asset_pixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/data_file.h"

namespace {

std::vector<std::string> imageNames()
{
    std::vector<std::string> n = {"splash", "loading_bar", "loading_prog", "buffer", "font1", "font2",
        "menu_selector", "menu_bar2", "menu_medal1", "menu_medal2", "menu_prev1", "menu_prev2", "menu_prev3",
        "menu_select1", "menu_select2", "menu_block1", "menu_block2", "steps", "question", "menu_bar1",
        "marker_start_1", "marker_start_2", "marker_start_3", "marker_start_4", "marker_corner_1", "marker_corner_2",
        "marker_corner_3", "marker_corner_4", "marker_straight_h", "marker_straight_v"};
    char b[32];
    for (int i = 0; i <= 8; ++i) {
        std::snprintf(b, sizeof b, "back%d", i);
        n.push_back(b);
        std::snprintf(b, sizeof b, "tile_grey_%d", i);
        n.push_back(b);
    }
    for (int i = 0; i < 8; ++i) {
        std::snprintf(b, sizeof b, "selector1_%d", i);
        n.push_back(b);
    }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(b, sizeof b, "selector2_%d", i);
        n.push_back(b);
    }
    for (int i = 0; i <= 14; ++i) {
        std::snprintf(b, sizeof b, "tile_white_%02d", i);
        n.push_back(b);
        std::snprintf(b, sizeof b, "tile_black_%02d", i);
        n.push_back(b);
    }
    for (std::string& s : n)
        s += ".png";
    return n;
}

struct SizeRule {
    const char* prefix; // every image whose name starts with this
    int minW, maxW, minH, maxH;
};

// Longest prefix first: the first rule that matches applies.
const SizeRule sizeRules[] = {
    {"splash", 320, 320, 240, 240},
    {"buffer", 320, 320, 240, 240},
    {"back", 320, 320, 240, 240},
    {"tile_", 16, 16, 16, 16},
    {"marker_", 16, 16, 16, 16},
    {"selector", 16, 20, 16, 20},
    {"font", 464, 464, 8, 8},
    {"menu_bar", 320, 320, 12, 16},
    {"menu_block", 20, 38, 12, 32},
    {"menu_selector", 120, 156, 90, 110},
    {"menu_prev", 3, 3, 3, 3},
    {"menu_medal", 12, 16, 12, 16},
    {"menu_select2", 42, 64, 9, 16},
    {"menu_select1", 36, 48, 24, 40},
    {"steps", 1, 320, 1, 240},
    {"question", 132, 200, 30, 60},
    {"loading_bar", 200, 240, 10, 24},
    {"loading_prog", 10, 20, 4, 20},
};

// Screen rectangle of an image drawn centred on (x, y), half sizes rounded down.
struct Box {
    int left, top, right, bottom; // inclusive
};

Box centredBox(const Pixels& p, int x, int y) { return Box{x - p.w / 2, y - p.h / 2, x - p.w / 2 + p.w - 1, y - p.h / 2 + p.h - 1}; }

void expectEncloses(const Box& outer, const Box& inner, int margin, const char* what)
{
    EXPECT_LE(outer.left, inner.left - margin) << what;
    EXPECT_GE(outer.right, inner.right + margin) << what;
    EXPECT_LE(outer.top, inner.top - margin) << what;
    EXPECT_GE(outer.bottom, inner.bottom + margin) << what;
}

} // namespace

TEST(AssetFiles, EveryImageExistsWithTheSizeOfItsPlace)
{
    std::vector<std::string> names = imageNames();
    ASSERT_EQ(names.size(), 90u);
    for (const std::string& name : names) {
        Pixels p = asset(name);
        ASSERT_TRUE(p.loaded()) << dataPath(name) << " is missing or not a readable PNG";
        const SizeRule* rule = nullptr;
        for (const SizeRule& r : sizeRules)
            if (name.rfind(r.prefix, 0) == 0) {
                rule = &r;
                break;
            }
        ASSERT_NE(rule, nullptr) << name;
        EXPECT_GE(p.w, rule->minW) << name;
        EXPECT_LE(p.w, rule->maxW) << name;
        EXPECT_GE(p.h, rule->minH) << name;
        EXPECT_LE(p.h, rule->maxH) << name;
        // The game takes a picture only at the size its catalogue gives.
        int w = 0, h = 0;
        ASSERT_TRUE(catalogueImageSize(name, w, h)) << name << " is not in the game's catalogue";
        EXPECT_EQ(p.w, w) << name;
        EXPECT_EQ(p.h, h) << name;
    }
}

TEST(AssetFiles, EverySoundExists)
{
    for (const char* name : {"selector.wav", "activate.wav", "deactivate.wav"}) {
        FILE* f = std::fopen(dataPath(name).c_str(), "rb");
        EXPECT_NE(f, nullptr) << dataPath(name) << " is missing";
        if (f)
            std::fclose(f);
    }
}

TEST(AssetFiles, CursorFramesShareOneSizeCentredOnTheCell)
{
    for (const char* set : {"selector1_", "selector2_"}) {
        Pixels first = asset(std::string(set) + "0.png");
        ASSERT_TRUE(first.loaded());
        // the same parity as the 16-pixel cell, so the cursor sits evenly around it
        EXPECT_EQ((first.w - 16) % 2, 0) << set;
        EXPECT_EQ((first.h - 16) % 2, 0) << set;
        for (int i = 1; i < (set[8] == '1' ? 8 : 4); ++i) {
            Pixels p = asset(std::string(set) + std::to_string(i) + ".png");
            EXPECT_EQ(p.w, first.w) << set << i;
            EXPECT_EQ(p.h, first.h) << set << i;
        }
    }
}

TEST(AssetFiles, MenuPiecesFitTheirPlaces)
{
    Pixels block1 = asset("menu_block1.png"), block2 = asset("menu_block2.png");
    Pixels frame = asset("menu_select1.png"), panel = asset("menu_selector.png");
    Pixels highlight = asset("menu_select2.png"), medal1 = asset("menu_medal1.png"), medal2 = asset("menu_medal2.png");
    ASSERT_TRUE(block1.loaded() && block2.loaded() && frame.loaded() && panel.loaded() && highlight.loaded());
    EXPECT_EQ(block1.w, block2.w);
    EXPECT_EQ(block1.h, block2.h);
    // a two-digit number (16 x 8, centred on the block) lies inside the block
    expectEncloses(centredBox(block1, 160, 70), Box{152, 66, 167, 73}, 2, "number on a block");
    // the selection frame goes round the middle block without reaching the neighbours' centres
    expectEncloses(centredBox(frame, 160, 70), centredBox(block2, 160, 70), 1, "frame around the middle block");
    EXPECT_LT(centredBox(frame, 160, 70).right, 200);
    // the preview panel: 57 x 42 dots centred 32 left of the panel centre, texts around x + 40
    Box panelBox = centredBox(panel, 160, 165);
    expectEncloses(panelBox, Box{160 - 61, 143, 160 - 5, 184}, 2, "preview dots");
    expectEncloses(panelBox, Box{200 - 24, 146, 200 + 23, 184}, 1, "SCORE and RECORD texts");
    expectEncloses(panelBox, centredBox(highlight, 200, 203), 0, "START highlight");
    expectEncloses(panelBox, centredBox(medal1, 200, 132), 0, "medal on the panel");
    EXPECT_GE(centredBox(medal2, 160, 43).top, centredBox(asset("menu_bar1.png"), 160, 7).bottom + 1) << "medal above a block";
    EXPECT_LT(centredBox(medal2, 160, 43).bottom, centredBox(block1, 160, 70).top) << "medal above a block";
    // the START highlight lies behind the whole word
    expectEncloses(centredBox(highlight, 200, 203), Box{180, 199, 219, 206}, 1, "START on its highlight");
}

TEST(AssetFiles, CounterDialogAndLoadingBarFitTheirPlaces)
{
    Pixels steps = asset("steps.png"), question = asset("question.png");
    Pixels bar = asset("loading_bar.png"), segment = asset("loading_prog.png");
    ASSERT_TRUE(steps.loaded() && question.loaded() && bar.loaded() && segment.loaded());
    Box plate = centredBox(steps, 290, 226);
    expectEncloses(plate, Box{284, 226, 315, 233}, 1, "four digits centred at (300, 230)");
    EXPECT_GE(plate.left, 0);
    EXPECT_LE(plate.right, 319);
    EXPECT_LE(plate.bottom, 239);
    // "CONTINUE PUZZLE" (120 px) and the lines at y 115 and 125
    expectEncloses(centredBox(question, 160, 120), Box{100, 111, 219, 128}, 4, "dialog text");
    // ten segments of 20 px from x 70 to 250
    EXPECT_LE(segment.w, 20);
    Box trough = centredBox(bar, 160, 224);
    expectEncloses(trough, Box{centredBox(segment, 70, 224).left, centredBox(segment, 70, 224).top,
                               centredBox(segment, 250, 224).right, centredBox(segment, 250, 224).bottom}, 1, "segments in the bar");
}
