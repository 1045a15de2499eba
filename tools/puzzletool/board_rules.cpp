#include "board_rules.h"

namespace {

bool rowUniform(const PuzzleRecord& record, const int32_t* flipped, int y)
{
    const int width = recordWidth(record);
    for (int x = 2; x <= width - 2; ++x) {
        if (flipped[maxBoardHeight * x + y] != flipped[maxBoardHeight * 1 + y])
            return false;
    }
    return true;
}

bool rowsUniform(const PuzzleRecord& record, const int32_t* cells)
{
    const int height = recordHeight(record);
    for (int y = 1; y <= height - 2; ++y) {
        if (!rowUniform(record, cells, y))
            return false;
    }
    return true;
}

} // namespace

bool allRowsUniform(const PuzzleRecord& record) { return rowsUniform(record, record.cells); }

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
        if (seen[maxBoardHeight * p.x + p.y])
            return false;
        seen[maxBoardHeight * p.x + p.y] = true;
        if (i > 0) {
            const int dx = p.x - path[i - 1].x;
            const int dy = p.y - path[i - 1].y;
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
    int32_t cells[maxBoardWidth * maxBoardHeight];
    for (int i = 0; i < maxBoardWidth * maxBoardHeight; ++i)
        cells[i] = record.cells[i];
    for (GridPoint p : path) {
        int32_t& c = cells[maxBoardHeight * p.x + p.y];
        if (c == 0 || c == 1)
            c = 1 - c;
    }
    return rowsUniform(record, cells);
}
