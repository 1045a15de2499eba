#include "collection/collection.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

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
    // written until the next save. A file that is there but cannot be read
    // whole may hold every solve the player made: it is not replaced by what
    // little was read, so the built-in set is played and never saved.
    std::string why;
    int whole = readPuzzleFile(fileName, collection.records, &why);
    collection.fileKept = whole < 0;
    collection.lastSaveFailed = false;
    if (collection.fileKept) {
        std::fprintf(stderr, "delvaron: cannot read %s: %s; playing the built-in puzzles, nothing will be saved\n",
                     fileName, why.c_str());
        whole = 0;
    }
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

void reportFailedSave(PuzzleCollection& collection, const std::string& why)
{
    std::fprintf(stderr, "delvaron: cannot save %s: %s\n", collection.fileName, why.c_str());
    collection.lastSaveFailed = true;
}

void saveCollection(PuzzleCollection& collection)
{
    // A failed save leaves the old file as it was and is told; the game goes on either way.
    if (collection.fileKept) {
        reportFailedSave(collection, "it could not be read at the start, and is left as it is");
        return;
    }
    std::string why;
    const bool saved = writePuzzleFile(collection.fileName, collection.records, &why);
    sync();
    if (saved)
        collection.lastSaveFailed = false;
    else
        reportFailedSave(collection, why);
}
