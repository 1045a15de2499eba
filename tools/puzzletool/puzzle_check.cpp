/*
 * Judges puzzle records in two stages: the shape of each, then whether the offered ones can be
 * solved. recordShapeProblems looks at one record, and checkPuzzleFile calls it for each and hands
 * only well-shaped ones to the solver. Findings are collected as text and the run goes on after
 * each, so one call reports on the whole file; an empty list means valid.
 */
#include "puzzle_check.h"

#include "board_rules.h"
#include "solver.h"

namespace {

std::string at(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

} // namespace

std::vector<std::string> recordShapeProblems(const PuzzleRecord& record)
{
    std::vector<std::string> problems;
    const bool widthOk = record.width >= 1 && record.width <= maxBoardWidth;
    const bool heightOk = record.height >= 1 && record.height <= maxBoardHeight;
    if (!widthOk)
        problems.push_back("width " + std::to_string(record.width) + " is outside 1.." + std::to_string(maxBoardWidth));
    if (!heightOk)
        problems.push_back("height " + std::to_string(record.height) + " is outside 1.." +
                           std::to_string(maxBoardHeight));
    // The cell loops below run over these dimensions, so a bad one ends the work here.
    if (!widthOk || !heightOk)
        return problems;

    int badFrame = 0;
    int badInner = 0;
    std::string firstFrame;
    std::string firstInner;
    // The scan goes down each column in turn, so the first bad cell is the topmost of the leftmost
    // bad column: (0,5) is named before (1,0).
    for (int x = 0; x < record.width; ++x) {
        for (int y = 0; y < record.height; ++y) {
            const int32_t v = recordCell(record, x, y);
            if (onFrameRing(record.width, record.height, x, y)) {
                if (v != 2 && badFrame++ == 0)
                    firstFrame = at(x, y) + " holding " + std::to_string(v);
            } else if (v != 0 && v != 1 && badInner++ == 0) {
                firstInner = at(x, y) + " holding " + std::to_string(v);
            }
        }
    }
    if (badFrame > 0)
        problems.push_back(std::to_string(badFrame) + " frame ring cell" + (badFrame > 1 ? "s are" : " is") +
                           " not 2 (frame), first at " + firstFrame);
    if (badInner > 0)
        problems.push_back(std::to_string(badInner) + " inner cell" + (badInner > 1 ? "s are" : " is") +
                           " neither 0 (black) nor 1 (white), first at " + firstInner);
    return problems;
}

std::vector<std::string> checkPuzzleFile(long long fileSize, const std::vector<PuzzleRecord>& records,
                                         long long maxNodes)
{
    std::vector<std::string> problems;
    if (fileSize != static_cast<long long>(puzzleFileSize))
        problems.push_back("the file has " + std::to_string(fileSize) + " bytes; a puzzle file has exactly " +
                           std::to_string(puzzleFileSize) + " (" + std::to_string(recordCount) + " records of " +
                           std::to_string(sizeof(PuzzleRecord)) + ")");
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string name = "record " + std::to_string(i + 1) + ": ";
        const std::vector<std::string> shape = recordShapeProblems(records[i]);
        for (const std::string& p : shape)
            problems.push_back(name + p);
        // `i` counts from 0: with 70 offered, record 70 (i = 69) is still solved, record 71 gets
        // the shape test only.
        if (!shape.empty() || static_cast<int>(i) >= offeredPuzzleCount)
            continue;
        const SolveResult r = solvePuzzle(records[i], maxNodes);
        // Unsolved and proven means that no path exists; unsolved alone means the search stopped
        // first. A stored RECORD is compared only with a proven length, and 0 is let through: with
        // 12 steps proven, 11 is reported, 12 or 20 is not.
        if (!r.solved && r.proven)
            problems.push_back(name + "no path solves this puzzle");
        else if (!r.solved)
            problems.push_back(name + "no solving path found within " + std::to_string(maxNodes) + " search nodes");
        else if (r.proven && records[i].record != 0 && records[i].record < r.steps)
            problems.push_back(name + "its RECORD of " + std::to_string(records[i].record) +
                               " steps is below the shortest solution of " + std::to_string(r.steps) + " steps");
    }
    return problems;
}
