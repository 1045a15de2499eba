#include "app/game_main.h"

#include <string>

#include "collection/collection.h"
#include "collection/game_flow.h"
#include "collection/puzzle_file.h"
#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "shell/buttons.h"
#include "shell/frame_seam.h"
#include "shell/low_memory.h"
#include "shell/progress_lock.h"
#include "shell/system.h"

// Both live until the process is replaced; the collection is too big for the stack.
static PuzzleCollection collection;
static std::string fileName;

void reportProgressNotKept(const char* why)
{
    reportFailedSave(collection, why);
}

bool gameOnMenu()
{
    return collection.state == Menu;
}

int gameMain(const char* progressFile)
{
    endGameOnLowMemory();
    // A second game on the same progress stops here, before it opens a window.
    fileName = progressFile ? progressFile : "puzzles.dat";
    lockProgressFolder(puzzleFileFolder(fileName.c_str()).c_str());
    initSystem();
    loadAssets();

    initCollection(collection, &fileName[0]);
    // A solve is written in the step after its verdict: a quit waits for it.
    shellSeam.keepBeforeQuitting = [] {
        if (collection.state == Solved)
            return false;
        keepSolveBeforeLeaving(collection);
        return true;
    };
    shellSeam.keepNow = [] { keepSolveBeforeLeaving(collection); };
    blitCentered(backdropImages[0], canvas, 160, 120);

    // X still held from the loading screen leaves before the first frame.
    if (!buttons.x) {
        for (;;) {
            drawCentered(canvas, 160, 120);
            const bool keepRunning = gameFlowStep(collection);
            endFrame(); // the last frame is finished too
            if (!keepRunning || buttons.x)
                break;
        }
    }
    // X held right after a winning commit, or on its "WELL DONE!": the solve is kept.
    keepSolveBeforeLeaving(collection);

    exitToSystemMenu();
    return 0; // only when the console's menu program could not be started
}
