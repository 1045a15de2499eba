#pragma once
// Every image and sound the game uses, loaded once behind the loading screen.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <string>

// Where the pictures and sounds are read from: "data" beside the game, unless the
// launcher names another folder (an installed game, the browser's file system).
extern std::string dataFolder;
// The path of one of them: dataFolder + "/" + name.
std::string dataFile(const char* name);

extern SDL_Surface* splashImage;
extern SDL_Surface* loadingBarImage;
extern SDL_Surface* loadingProgressImage;

extern Mix_Chunk* selectorSound;
extern Mix_Chunk* activateSound;
extern Mix_Chunk* deactivateSound;

extern SDL_Surface* canvas;
extern SDL_Surface* backdropImages[9];
// Which backdrop is behind the board; 0 in the menu.
extern int32_t backdropIndex;
extern SDL_Surface* font1;
extern SDL_Surface* font2;

extern SDL_Surface* menuSelectorImage;
extern SDL_Surface* menuBar2Image;
extern SDL_Surface* menuMedal1Image;
extern SDL_Surface* menuMedal2Image;
extern SDL_Surface* menuPrev1Image;
extern SDL_Surface* menuPrev2Image;
extern SDL_Surface* menuPrev3Image;
extern SDL_Surface* menuSelect1Image;
extern SDL_Surface* menuSelect2Image;
extern SDL_Surface* menuBlock1Image;
extern SDL_Surface* menuBlock2Image;
extern SDL_Surface* stepsImage;
extern SDL_Surface* questionImage;
extern SDL_Surface* menuBar1Image;

extern SDL_Surface* selector1Frames[8];
extern SDL_Surface* selector2Frames[6];
extern SDL_Surface* markerImages[10];
extern SDL_Surface* greyTileImages[9];
extern SDL_Surface* whiteTileImages[15];
extern SDL_Surface* blackTileImages[15];

// Loads everything in ten stages behind the loading screen, then waits for B, Y or START.
void loadAssets();
