// The game's 90 images, by file name, in the order the game loads them.
#include "art.h"

#include <cstdio>
#include <string>

std::vector<NamedImage> allImages()
{
    std::vector<NamedImage> out;
    auto add = [&out](std::string name, Image img) { out.push_back(NamedImage{std::move(name) + ".png", std::move(img)}); };
    char name[40];
    add("splash", splash());
    add("loading_bar", loadingBar());
    add("loading_prog", loadingSegment());
    add("buffer", bufferImage());
    for (int i = 0; i <= 8; ++i) {
        std::snprintf(name, sizeof name, "back%d", i);
        add(name, backdrop(i));
    }
    add("font1", fontStrip(false));
    add("font2", fontStrip(true));
    add("menu_selector", menuPanel());
    add("menu_bar2", menuBar(true));
    add("menu_medal1", medal(false)); // silver: solved, but above par
    add("menu_medal2", medal(true));  // gold: solved at par
    for (int v = 0; v < 3; ++v) {
        std::snprintf(name, sizeof name, "menu_prev%d", v + 1);
        add(name, previewDot(v));
    }
    add("menu_select1", menuSelectFrame());
    add("menu_select2", startHighlight());
    add("menu_block1", menuBlock(false));
    add("menu_block2", menuBlock(true));
    add("steps", stepsPlate());
    add("question", questionBox());
    add("menu_bar1", menuBar(false));
    for (int i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "selector1_%d", i);
        add(name, idleCursor(i));
    }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "selector2_%d", i);
        add(name, pathCursor(i));
    }
    const Marker starts[4] = {Marker::Start1, Marker::Start2, Marker::Start3, Marker::Start4};
    const Marker corners[4] = {Marker::Corner1, Marker::Corner2, Marker::Corner3, Marker::Corner4};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "marker_start_%d", i + 1);
        add(name, markerImage(starts[i]));
    }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "marker_corner_%d", i + 1);
        add(name, markerImage(corners[i]));
    }
    add("marker_straight_h", markerImage(Marker::StraightH));
    add("marker_straight_v", markerImage(Marker::StraightV));
    for (int i = 0; i <= 8; ++i) {
        std::snprintf(name, sizeof name, "tile_grey_%d", i);
        add(name, greyTile(i));
    }
    for (int which : {1, 0})
        for (int f = 0; f <= 14; ++f) {
            std::snprintf(name, sizeof name, "tile_%s_%02d", which ? "white" : "black", f);
            add(name, tileImage(which, f));
        }
    return out;
}
