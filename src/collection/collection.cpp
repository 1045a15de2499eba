#include "collection/collection.h"

#include <unistd.h>

#include <cstring>

#include "collection/default_puzzles.h"
#include "collection/puzzle_file.h"

static const char marqueeLine[] =
    "- PICK A PUZZLE WITH B - BACK TO MENU WITH X - PICK A PUZZLE WITH B - BACK TO MENU WITH X";
static_assert(sizeof marqueeLine == 90, "the help line is 89 characters and its zero");

int32_t countSolved(const PuzzleCollection& collection)
{
    int32_t solved = 0;
    for (int32_t i = 0; i < collection.puzzleCount; ++i) {
        if (collection.records[i].solved != 0)
            solved += 1;
    }
    return solved;
}

void initCollection(PuzzleCollection& collection, char* fileName)
{
    collection.fileName = fileName;
    // A missing or short file still gives a whole game: what it holds of whole
    // records is kept and the rest comes from the built-in set. Nothing is
    // written until the next save.
    const int whole = readPuzzleFile(fileName, collection.records);
    std::memcpy(reinterpret_cast<unsigned char*>(collection.records) + whole * sizeof(PuzzleRecord),
                defaultPuzzleFile + whole * sizeof(PuzzleRecord),
                (recordCount - whole) * sizeof(PuzzleRecord));

    collection.waitForBRelease = true;
    collection.state = Menu;
    std::strncpy(collection.marqueeText, marqueeLine, 90);
    collection.marqueeX = -10;
    collection.scrollSpeed = 6.0f;
    collection.puzzleCount = 70;
    collection.scrollFactor = 1.1f;
    collection.scrollDir = 0;
    collection.scrollOffset = 0;
    collection.selected = 0;
    collection.solvedCount = 0;
    bool found = false;
    for (int32_t i = 0; i < collection.puzzleCount; ++i) {
        if (collection.records[i].solved != 0) {
            collection.solvedCount += 1;
        } else if (!found) {
            collection.selected = i;
            found = true;
        }
    }
    collection.board = nullptr;
}

void saveCollection(PuzzleCollection& collection)
{
    // A failed save leaves the old file as it was; the game goes on either way.
    writePuzzleFile(collection.fileName, collection.records);
    sync();
}
