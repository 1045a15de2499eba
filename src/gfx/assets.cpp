#include "gfx/assets.h"

#include <cstdio>
#include <string>

#include "gfx/sound.h"
#include "gfx/sprite.h"
#include "gfx/text.h"
#include "shell/buttons.h"
#include "shell/system.h"

std::string dataFolder = "data";

std::string dataFile(const char* name)
{
    return dataFolder + "/" + name;
}

SDL_Surface* splashImage;
SDL_Surface* loadingBarImage;
SDL_Surface* loadingProgressImage;

Mix_Chunk* selectorSound;
Mix_Chunk* activateSound;
Mix_Chunk* deactivateSound;

SDL_Surface* canvas;
SDL_Surface* backdropImages[9];
SDL_Surface* font1;
SDL_Surface* font2;

SDL_Surface* menuSelectorImage;
SDL_Surface* menuBar2Image;
SDL_Surface* menuMedal1Image;
SDL_Surface* menuMedal2Image;
SDL_Surface* menuPrev1Image;
SDL_Surface* menuPrev2Image;
SDL_Surface* menuPrev3Image;
SDL_Surface* menuSelect1Image;
SDL_Surface* menuSelect2Image;
SDL_Surface* menuBlock1Image;
SDL_Surface* menuBlock2Image;
SDL_Surface* stepsImage;
SDL_Surface* questionImage;
SDL_Surface* menuBar1Image;

SDL_Surface* selector1Frames[8];
SDL_Surface* selector2Frames[6];
SDL_Surface* markerImages[10];
SDL_Surface* greyTileImages[9];
SDL_Surface* whiteTileImages[15];
SDL_Surface* blackTileImages[15];

// Loads images[0..count) from <data folder>/<stem><i>.png, i with `digits` digits.
static void loadNumbered(SDL_Surface** images, int count, const char* stem, int first, int digits)
{
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%0*d.png", stem, digits, first + i);
        images[i] = loadImage(dataFile(name).c_str());
    }
}

static void loadStage(int stage)
{
    switch (stage) {
    case 0:
        selectorSound = loadSound(dataFile("selector.wav").c_str());
        activateSound = loadSound(dataFile("activate.wav").c_str());
        deactivateSound = loadSound(dataFile("deactivate.wav").c_str());
        canvas = loadImage(dataFile("buffer.png").c_str());
        break;
    case 1:
        loadNumbered(backdropImages, 9, "back", 0, 1);
        break;
    case 2:
        font1 = loadImage(dataFile("font1.png").c_str());
        font2 = loadImage(dataFile("font2.png").c_str());
        break;
    case 3:
        menuSelectorImage = loadImage(dataFile("menu_selector.png").c_str());
        menuBar2Image = loadImage(dataFile("menu_bar2.png").c_str());
        menuMedal1Image = loadImage(dataFile("menu_medal1.png").c_str());
        menuMedal2Image = loadImage(dataFile("menu_medal2.png").c_str());
        menuPrev1Image = loadImage(dataFile("menu_prev1.png").c_str());
        menuPrev2Image = loadImage(dataFile("menu_prev2.png").c_str());
        menuPrev3Image = loadImage(dataFile("menu_prev3.png").c_str());
        menuSelect1Image = loadImage(dataFile("menu_select1.png").c_str());
        menuSelect2Image = loadImage(dataFile("menu_select2.png").c_str());
        menuBlock1Image = loadImage(dataFile("menu_block1.png").c_str());
        menuBlock2Image = loadImage(dataFile("menu_block2.png").c_str());
        stepsImage = loadImage(dataFile("steps.png").c_str());
        questionImage = loadImage(dataFile("question.png").c_str());
        menuBar1Image = loadImage(dataFile("menu_bar1.png").c_str());
        break;
    case 4:
        loadNumbered(selector1Frames, 8, "selector1_", 0, 1);
        break;
    case 5:
        loadNumbered(selector2Frames, 4, "selector2_", 0, 1);
        // The path cursor plays 0, 1, 2, 3, 2, 1: the last two are the same images again.
        selector2Frames[4] = selector2Frames[2];
        selector2Frames[5] = selector2Frames[1];
        break;
    case 6:
        loadNumbered(markerImages, 4, "marker_start_", 1, 1);
        loadNumbered(markerImages + 4, 4, "marker_corner_", 1, 1);
        markerImages[8] = loadImage(dataFile("marker_straight_h.png").c_str());
        markerImages[9] = loadImage(dataFile("marker_straight_v.png").c_str());
        break;
    case 7:
        loadNumbered(greyTileImages, 9, "tile_grey_", 0, 1);
        break;
    case 8:
        loadNumbered(whiteTileImages, 15, "tile_white_", 0, 2);
        break;
    case 9:
        loadNumbered(blackTileImages, 15, "tile_black_", 0, 2);
        break;
    default:
        break;
    }
}

void loadAssets()
{
    splashImage = loadImage(dataFile("splash.png").c_str());
    loadingBarImage = loadImage(dataFile("loading_bar.png").c_str());
    loadingProgressImage = loadImage(dataFile("loading_prog.png").c_str());

    int stagesDone = 0;
    for (;;) {
        if (stagesDone == 10 && (buttons.b || buttons.y || buttons.start))
            return;
        if (stagesDone < 10) {
            loadStage(stagesDone);
            stagesDone += 1;
        }
        drawCentered(splashImage, 160, 120);
        if (stagesDone == 10) {
            drawText(font2, 160, 225, TextAlign::Centre, "PRESS START");
        } else {
            drawCentered(loadingBarImage, 160, 224);
            for (int i = 0; i <= stagesDone; ++i)
                drawCentered(loadingProgressImage, 70 + 20 * i, 224);
        }
        endFrame();
    }
}
