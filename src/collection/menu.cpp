#include "collection/menu.h"

#include "gfx/assets.h"
#include "shell/buttons.h"

// A gate (every third puzzle) can be passed only once as many puzzles are solved
// as its number says.
static bool isClosedGate(const PuzzleCollection& collection, int32_t index)
{
    return index % 3 == 2 && collection.solvedCount < index + 1;
}

static bool carouselComesToRest(const PuzzleCollection& collection)
{
    return (collection.scrollDir < 0 && !buttons.left)
        || (collection.scrollDir > 0 && !buttons.right)
        || collection.selected == collection.puzzleCount - 1
        || collection.selected == 0
        || isClosedGate(collection, collection.selected);
}

static void moveCarousel(PuzzleCollection& collection)
{
    // The speed is a float that grows by 10 % a frame; the carousel moves by
    // its whole pixels only, so the first frames of a move repeat one step.
    const int32_t pixels = static_cast<int32_t>(collection.scrollSpeed);
    if (collection.scrollDir < 0)
        collection.scrollOffset += pixels;
    else if (collection.scrollDir > 0)
        collection.scrollOffset -= pixels;
    if (collection.scrollDir == 0)
        return;

    if (collection.scrollSpeed < 80.0f)
        collection.scrollSpeed = collection.scrollSpeed * collection.scrollFactor;
    if (collection.scrollOffset < -159 || collection.scrollOffset > 159) {
        // One puzzle covered: snap onto it, dropping whatever the last step overshot.
        collection.selected += collection.scrollDir;
        collection.scrollOffset = 0;
        if (carouselComesToRest(collection)) {
            collection.scrollSpeed = 3.0f;
            collection.scrollDir = 0;
        }
    }
}

bool menuStep(PuzzleCollection& collection)
{
    backdropIndex = 0;
    if (!buttons.b)
        collection.waitForBRelease = false;

    // Only a standing carousel listens; a moving one carries on by itself.
    if (collection.scrollDir == 0) {
        if (buttons.left && collection.selected > 0)
            collection.scrollDir = -1;
        if (buttons.right && collection.selected < collection.puzzleCount - 1
            && !isClosedGate(collection, collection.selected))
            collection.scrollDir = +1;
        if (buttons.b && !collection.waitForBRelease) {
            collection.state = StartPuzzle;
            drawMenu(collection);
            return true;
        }
        if (buttons.y && !collection.waitForBRelease)
            return false;
    }

    moveCarousel(collection);
    drawMenu(collection);
    return true;
}
