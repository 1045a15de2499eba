/*
 * Judges one stored record and describes each kind of fault in a line of text. The single numbers
 * are checked first; the cells are walked only when both dimensions are in range, and their faults
 * are counted, with the first of each kind kept as an example.
 */
#include "collection/record_shape.h"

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
    if (record.record < 0)
        problems.push_back("its RECORD is " + std::to_string(record.record) + ", below 0");
    if (record.score < 0)
        problems.push_back("its SCORE is " + std::to_string(record.score) + ", below 0");
    // The loops below take their bounds from these two fields, so a wild width would ask
    // recordCell for cells off the board.
    if (!widthOk || !heightOk)
        return problems;

    int badFrame = 0;
    int badInner = 0;
    std::string firstFrame;
    std::string firstInner;
    for (int x = 0; x < record.width; ++x) {
        for (int y = 0; y < record.height; ++y) {
            const int32_t v = recordCell(record, x, y);
            // A 5 x 4 board has 14 ring cells and 6 inner ones; a board one cell wide or high is
            // all ring.
            if ((x == 0 || y == 0 || x == record.width - 1 || y == record.height - 1)) {
                // The count goes up only for a bad cell, and it is 0 only at the first, in order
                // of x and then y.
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

