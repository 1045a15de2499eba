#pragma once
// The replay script behind the pictures in docs/, played as a player would on
// the shipped set: puzzles 1 .. main-1 solved in order (the menu's gates only
// open that way), the failure dialog shown on the way on puzzle `fail`, and on
// puzzle `main` the idle cursor, the path, the pause dialog, the colour change,
// a row sweep and "WELL DONE!". Puzzles in `silver` are solved one frame cell
// longer than their par, so that the menu shows both medals.
#include <string>
#include <vector>

#include "play/puzzle_record.h"

struct ScreenshotPlan {
    int main = 0;
    int fail = 0;
    std::vector<int> silver;
};

// A replay script, or why it could not be made (and then no text).
struct MadeScript {
    std::string text;
    std::string error;
};

// The script for the given records (the whole file, from record 1), unless the
// plan does not fit them.
MadeScript screenshotScript(const std::vector<PuzzleRecord>& records, const ScreenshotPlan& plan);

// The lines that walk puzzle `number`'s proven shortest path from the cursor's
// start in the corner and commit it, after a comment line with its steps.
MadeScript shortestPathScript(const PuzzleRecord& record, int number);
