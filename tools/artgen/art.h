#pragma once
// Every picture of the game, each made by one function from nothing but code.
#include "image.h"

#include <string>
#include <vector>

// Tiles: which = 0 black (charcoal), 1 white (ivory); frame 0..14 as the game's tile sets.
Image tileImage(int which, int frame);
Image greyTile(int piece); // 0..7 frame pieces, 8 the cleared cell
Image cellBed();           // the empty socket under a tile (the cleared cell's face)

// Path and cursors.
enum class Marker { Start1, Start2, Start3, Start4, Corner1, Corner2, Corner3, Corner4, StraightH, StraightV };
Image markerImage(Marker m);
Image idleCursor(int frame); // 0..7
Image pathCursor(int frame); // 0..3

// Fonts: 464 x 8 strips; highlighted = the amber font2.
Image fontStrip(bool highlighted);

// Backdrops 0..8 and the canvas picture.
Image backdrop(int index);
Image bufferImage();

// Menu, counter and dialog pieces.
Image menuBar(bool bottom);
Image menuBlock(bool centre);
Image menuSelectFrame();
Image menuPanel();
Image previewDot(int cellValue); // 0 black, 1 white, 2 frame
Image medal(bool gold);
Image startHighlight();
Image stepsPlate();
Image questionBox();

// Loading screen.
Image splash();
Image loadingBar();
Image loadingSegment();

// Small text helpers shared by the pictures that carry lettering.
void drawTiny(Image& img, int x, int y, const char* text, Px ink, int scale = 1);
int tinyWidth(const char* text, int scale = 1);
// A short label in the 5 x 6 label letters, with a one-pixel shadow down and to the right.
void drawLabel(Image& img, int x, int y, const char* text, Px ink, Px shadow);
// Text in the game's font, left edge at x, top at y (as the game lays out 8x8 cells).
void drawFontText(Image& img, const Image& font, int x, int y, const char* text);

// The desktop icon, written into dir as delvaron-<size>.png for each of
// iconSizes (192 and 512 are the sizes a phone installs a web app at), and
// the maskable icon a phone crops to its own shape, delvaron-maskable-512.png:
// the board inside the middle 40 % radius every crop keeps, on an opaque
// square of maskableBackground (the manifest's background colour too).
constexpr int iconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};
constexpr int maskableSize = 512;
constexpr uint8_t maskableBackground[3] = {0x10, 0x10, 0x18};
bool writeIcons(const std::string& dir);

// Every picture of the catalogue, in the order the game loads them.
std::vector<NamedImage> allImages();
