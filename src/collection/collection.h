#pragma once
// The puzzle collection: every record of "puzzles.dat" plus the state of the
// game flow and of the puzzle menu.
#include <cstdint>
#include <string>

#include "play/puzzle_record.h"

struct Board;

enum GameState : int32_t {
    Menu = 0,
    StartPuzzle = 1,
    Playing = 2,
    Solved = 3,
    LeavePuzzle = 4,
};

struct PuzzleCollection {
    bool waitForBRelease;
    GameState state;
    int32_t puzzleCount;
    int32_t selected;
    int32_t solvedCount;
    int32_t scrollOffset;
    int32_t scrollDir;
    float scrollSpeed;
    float scrollFactor;
    char* fileName;
    char marqueeText[100];
    int32_t marqueeX;
    Board* board;
    PuzzleRecord records[recordCount];
    // The file is there but could not be read whole: it is never saved over
    // while this game runs, whatever is played.
    bool fileKept;
    // The last save did not reach storage: the menu says so until one does.
    bool lastSaveFailed;
};

// Builds the collection from the named file; keeps the pointer, not a copy. A
// missing or short file is completed from the built-in set; one that cannot be
// read whole is reported in one line on standard error and left alone: the
// built-in set is played and nothing is saved.
void initCollection(PuzzleCollection& collection, char* fileName);

// Writes all records back to the collection's file and flushes the file systems
// (nothing at all when the file is kept, which counts as a failed save).
void saveCollection(PuzzleCollection& collection);

// A save that did not reach storage, found by the save itself or later by the
// platform that keeps the file: one line on standard error naming the file and
// the reason, and the menu's notice until a save succeeds. The records stay as
// played, so the next save that succeeds writes every solve.
void reportFailedSave(PuzzleCollection& collection, const std::string& why);

// The number of solved records among the offered ones.
int32_t countSolved(const PuzzleCollection& collection);
