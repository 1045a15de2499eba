#pragma once
// The one list of the game's files: every picture and sound, in the order the
// loading screen reads them, with its stage, the handle it lands in, its size
// and what draws it. The loader, the size check, the art generator and the
// build all read this list; nothing else names the files.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <string>

// What the art generator (tools/artgen) makes a file with; the entry's
// `variant` is that drawing's argument (a backdrop's number, a tile's frame,
// 0 or 1 for a drawing with two looks).
enum class Drawing {
    Splash,
    LoadingBar,
    LoadingSegment,
    Canvas,
    Backdrop,
    Font,           // 0 font1, 1 the highlighted font2
    MenuPanel,
    MenuBar,        // 0 the top bar, 1 the bottom bar
    Medal,          // 0 silver, 1 gold
    PreviewDot,     // the cell value: 0 black, 1 white, 2 frame
    MenuSelectFrame,
    StartHighlight,
    MenuBlock,      // 0 a side block, 1 the centre block
    StepsPlate,
    QuestionBox,
    IdleCursor,     // frame 0..7
    PathCursor,     // frame 0..3
    PathMarker,     // 0..3 starts, 4..7 corners, 8 straight across, 9 straight down
    GreyTile,       // 0..7 frame pieces, 8 the cleared cell
    WhiteTile,      // frame 0..14
    BlackTile,      // frame 0..14
    TickSound,
    RisingBlip,
    FallingBlip,
};

// The loading screen's own pictures come before its first stage.
constexpr int beforeStages = -1;

struct CatalogueEntry {
    const char* file;     // in the data folder
    int stage;            // the loading stage that reads it, or beforeStages
    SDL_Surface** image;  // the handle of a picture, null for a sound
    Mix_Chunk** sound;    // the handle of a sound, null for a picture
    int width, height;    // a picture's size: the game takes it at no other
    Drawing drawing;
    int variant;
};

// The 93 files, in load order.
extern const CatalogueEntry catalogue[];
extern const size_t catalogueSize;

// The entry of a file name ("tile_grey_3.png"), or null.
const CatalogueEntry* catalogueEntry(const std::string& file);
const CatalogueEntry* catalogueEntry(const char* file);

// The width and height the catalogue gives the picture file `name`; false
// for a name it does not hold (or a sound).
bool catalogueImageSize(const std::string& name, int& width, int& height);
bool catalogueImageSize(const char* name, int& width, int& height);

// The largest width and the largest height of any picture in it.
void largestCatalogueImage(int& width, int& height);
