/*
 * Answers whether a path solves a recorded board: pathSolves first has isDrawablePath vet the
 * path, then flips its cells on a copy and hands that to allRowsUniform, so the caller's record
 * stays unchanged.
 */
#include "board_rules.h"

#include "play/rules.h"

bool allRowsUniform(const PuzzleRecord& record)
{
    return everyInnerRowUniform(recordWidth(record), recordHeight(record),
                                [&record](int x, int y) { return recordCell(record, x, y); });
}

bool isDrawablePath(const PuzzleRecord& record, const std::vector<GridPoint>& path)
{
    const int width = recordWidth(record);
    const int height = recordHeight(record);
    if (path.empty())
        return false;
    bool seen[maxBoardWidth * maxBoardHeight] = {};
    for (size_t i = 0; i < path.size(); ++i) {
        const GridPoint p = path[i];
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
            return false;
        // The bounds test above must come first, since x and y index the array here.
        if (seen[maxBoardHeight * p.x + p.y])
            return false;
        seen[maxBoardHeight * p.x + p.y] = true;
        if (i > 0) {
            const int dx = p.x - path[i - 1].x;
            const int dy = p.y - path[i - 1].y;
            // A squared distance of 1 allows one step sideways or up and down; a diagonal gives 2.
            if (dx * dx + dy * dy != 1)
                return false;
        }
    }
    return true;
}

bool pathSolves(const PuzzleRecord& record, const std::vector<GridPoint>& path)
{
    if (!isDrawablePath(record, path))
        return false;
    PuzzleRecord after = record;
    for (GridPoint p : path)
        recordCell(after, p.x, p.y) = flippedColour(recordCell(after, p.x, p.y));
    return allRowsUniform(after);
}
