#include "frame_kinds.h"

#include <cstring>
#include <string>

#include "collection/menu.h"
#include "gfx/assets.h"
#include "gfx/catalogue.h"
#include "gfx/sound.h"
#include "gfx/sprite.h"
#include "play/board.h"
#include "play/board_draw.h"
#include "play/path_edit.h"
#include "play/play_screen.h"
#include "play/row_clear.h"
#include "shell/buttons.h"
#include "shell/system.h"
#include "test_screen.h"

static bool always(ArtSource) { return true; }
static bool realArtOnly(ArtSource art) { return art == ArtSource::Real; }
static void nothing() {}

// The loading screen: the real loadAssets, held on its "PRESS START" frame for
// a while before START is pushed. Its first ten frames each load a stage.
constexpr int loadingStages = 10;
constexpr int waitingFrames = 30;
static bool loadingRunning = false;

static void runLoading()
{
    releaseAllButtons();
    loadingRunning = true;
    loadAssets();
    loadingRunning = false;
    releaseAllButtons();
}

void frameKindAtFrameEnd(int frame)
{
    if (loadingRunning && frame == loadingStages + waitingFrames)
        pushButton(8, true);
}

// Loading every asset, without the loading screen's frames: each file of the
// catalogue through its loader, as loadAssets reads it.
static void loadEveryAsset()
{
    for (size_t i = 0; i < catalogueSize; ++i) {
        const std::string path = dataFile(catalogue[i].file);
        if (catalogue[i].image)
            SDL_FreeSurface(loadImage(path.c_str()));
        else
            Mix_FreeChunk(loadSound(path.c_str()));
    }
}

static const FrameKind assetsKind = {
    "assets", "loading all assets (every loadImage and loadSound)", false, 0,
    realArtOnly, nothing, loadEveryAsset, nothing,
};

static const FrameKind loadingKind = {
    "loading", "loading screen (\"PRESS START\" frame)", true, loadingStages,
    realArtOnly, nothing, runLoading, nothing,
};

// The board every play frame is taken on: 19 x 14 from the collection, with
// (for the path kinds) the longest path the rules allow, a serpentine over
// every one of its 266 cells: the colour change then turns the whole board.
constexpr int boardRecord = 5;
constexpr int pathNodes = maxBoardWidth * maxBoardHeight;
static Board* benchBoard = nullptr;

static Direction towards(int fromX, int fromY, int toX, int toY)
{
    if (toX > fromX) return Direction::Right;
    if (toX < fromX) return Direction::Left;
    if (toY > fromY) return Direction::Down;
    return Direction::Up;
}

static void buildBoard(int nodes)
{
    PuzzleCollection& collection = benchCollection();
    if (benchBoard)
        destroyBoard(benchBoard);
    makeLargeRecord(collection.records[boardRecord], boardRecord);
    backdropIndex = 1;
    benchBoard = createBoard(&collection.records[boardRecord]);
    collection.board = benchBoard;
    collection.state = Playing;
    if (nodes == 0)
        return;
    benchBoard->pathActive = true;
    for (int i = 0; i < nodes; ++i) {
        int x, y, nextX, nextY;
        serpentineCell(i, x, y);
        benchBoard->cursorX = x;
        benchBoard->cursorY = y;
        if (i + 1 == nodes) {
            // The last node is marked as a commit marks it, going on upwards;
            // the cursor stays on it.
            appendPathNode(benchBoard, Direction::Up);
            break;
        }
        serpentineCell(i + 1, nextX, nextY);
        appendPathNode(benchBoard, towards(x, y, nextX, nextY));
        benchBoard->cursorX = nextX;
        benchBoard->cursorY = nextY;
    }
}

static void prepareBareBoard() { buildBoard(0); }
static void drawWholeBoard() { drawBoard(benchBoard); }

static const FrameKind drawBoardKind = {
    "drawboard", "drawBoard of a 19x14 board (onto the canvas)", false, 0,
    always, prepareBareBoard, drawWholeBoard, nothing,
};

static void preparePathBoard() { buildBoard(pathNodes); }

static void editingFrame()
{
    drawCentered(canvas, 160, 120);
    playStep(benchBoard);
}

static void runFlip()
{
    benchBoard->playState = Flipping;
    runFlipping(benchBoard);
}

static void restoreFlip()
{
    // Flipping the same path again brings the colours back, and the canvas with them.
    benchBoard->playState = Editing;
}

// Every inner row made uniform: the row test sweeps all twelve, one after
// another, the most the rules allow.
static void makeRowsUniform()
{
    for (int y = 1; y < maxBoardHeight - 1; ++y)
        for (int x = 1; x < maxBoardWidth - 1; ++x)
            benchBoard->columns[x][y].colour = y % 2 ? white : black;
}

static void prepareSweep()
{
    buildBoard(0);
    makeRowsUniform();
}

static void runSweep()
{
    benchBoard->playState = CheckingRows;
    runCheckingRows(benchBoard);
}

static void restoreSweep()
{
    makeRowsUniform();
    benchBoard->playState = Editing;
}

static const FrameKind editingKind = {
    "editing", "Editing frame, 266-node path (every cell)", false, 0,
    always, preparePathBoard, editingFrame, nothing,
};
static const FrameKind flipKind = {
    "flip", "colour-change frame, 266-node path (the whole board)", true, 0,
    always, preparePathBoard, runFlip, restoreFlip,
};
static const FrameKind sweepKind = {
    "sweep", "row-sweep frame, all 12 inner rows swept", true, 0,
    always, prepareSweep, runSweep, restoreSweep,
};

// The heaviest menu: 70 puzzles of 19 x 14, all solved (medals everywhere),
// the carousel standing on puzzle 6 so that all eleven blocks and five panels
// are in use.
static void prepareMenu()
{
    PuzzleCollection& collection = benchCollection();
    for (int i = 0; i < collection.puzzleCount; ++i)
        makeLargeRecord(collection.records[i], i);
    collection.solvedCount = countSolved(collection);
    collection.selected = 5;
    collection.scrollDir = 0;
    collection.scrollOffset = 0;
    collection.state = Menu;
    collection.waitForBRelease = true;
    backdropIndex = 0;
    blitCentered(backdropImages[0], canvas, 160, 120);
    releaseAllButtons();
}

static void menuFrame()
{
    PuzzleCollection& collection = benchCollection();
    drawCentered(canvas, 160, 120);
    menuStep(collection);
}

static const FrameKind menuKind = {
    "menu", "menu frame (5 panels of 19x14, 11 blocks, medals)", false, 0,
    always, prepareMenu, menuFrame, nothing,
};

// The carousel moving one puzzle on (RIGHT held for its first frame): every
// block, panel and preview moves in each of its frames, so nothing of them
// is the same as in the frame before.
static void runScroll()
{
    PuzzleCollection& collection = benchCollection();
    buttons.right = true;
    do {
        drawCentered(canvas, 160, 120);
        menuStep(collection);
        endFrame(); // polls the buttons: RIGHT is let go
    } while (collection.scrollDir != 0);
}

static void restoreScroll()
{
    PuzzleCollection& collection = benchCollection();
    collection.selected = 5;
    collection.scrollOffset = 0;
    collection.scrollSpeed = 3.0f;
    releaseAllButtons();
}

static const FrameKind scrollKind = {
    "scroll", "menu frames of the carousel moving one puzzle on", true, 0,
    always, prepareMenu, runScroll, restoreScroll,
};

std::vector<const FrameKind*> frameKinds()
{
    return {&menuKind, &scrollKind, &editingKind, &drawBoardKind, &flipKind, &sweepKind, &loadingKind, &assetsKind};
}

const FrameKind* findFrameKind(const char* name)
{
    for (const FrameKind* kind : frameKinds()) {
        if (std::strcmp(kind->name, name) == 0)
            return kind;
    }
    return nullptr;
}
