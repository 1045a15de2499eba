/*
 * Holds the game's shared images and sounds and fills them in stages, drawing the loading screen
 * after each one. The catalogue's rows point back at these variables, so the loader never names
 * them one by one. They are null until their stage has run.
 */
#include "gfx/assets.h"

#include <string>

#include "gfx/catalogue.h"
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
int32_t backdropIndex = 0;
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

// Loads every file the catalogue gives the stage, in its order.
static void loadStage(int stage)
{
    for (size_t i = 0; i < catalogueSize; ++i) {
        const CatalogueEntry& e = catalogue[i];
        if (e.stage != stage)
            continue;
        const std::string path = dataFile(e.file);
        // A row must have one of the two pointers set: one without an image is taken for a sound,
        // and its pointer is written through unchecked.
        if (e.image)
            *e.image = loadImage(path.c_str());
        else
            *e.sound = loadSound(path.c_str());
    }
    // The path cursor plays 0, 1, 2, 3, 2, 1: the last two are the same images again.
    if (stage == 5) {
        // This has to follow the loop, which fills frames 1 and 2. The surfaces are shared, so
        // freeing all six frames would free two of them twice.
        selector2Frames[4] = selector2Frames[2];
        selector2Frames[5] = selector2Frames[1];
    }
}

void loadAssets()
{
    loadStage(beforeStages);

    int stagesDone = 0;
    for (;;) {
        // A press counts only after the last stage, and the prompt has been shown for at least one
        // frame by then.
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
            // After the first stage this draws two segments, at 70 and 90; after the ninth, ten of
            // them, up to 250.
            for (int i = 0; i <= stagesDone; ++i)
                drawCentered(loadingProgressImage, 70 + 20 * i, 224);
        }
        endFrame();
    }
}
