#include "brute_force.h"

namespace {

// Walks every simple path, keeping for each inner row how many of its inner
// cells are black once the path's cells are flipped: the row is uniform when
// that is none or all of them.
struct Walker {
    const PuzzleRecord* record;
    int width;
    int height;
    bool used[maxBoardWidth][maxBoardHeight] = {};
    int black[maxBoardHeight] = {};
    int mixedRows = 0;
    int length = 0;
    BruteForceResult result;
    long long directedCount = 0; // shortest paths counted from both ends
};

bool mixed(const Walker& w, int y) { return w.black[y] != 0 && w.black[y] != w.width - 2; }

// Flips cell (x, y) on or off the path.
void flip(Walker& w, int x, int y)
{
    if (onFrameRing(w.width, w.height, x, y))
        return;
    const bool wasMixed = mixed(w, y);
    const bool isBlack = (recordCell(*w.record, x, y) == 0) != w.used[x][y];
    w.black[y] += isBlack ? 1 : -1;
    w.mixedRows += (mixed(w, y) ? 1 : 0) - (wasMixed ? 1 : 0);
}

void walk(Walker& w, int x, int y)
{
    w.used[x][y] = true;
    ++w.length;
    flip(w, x, y);
    if (w.mixedRows == 0) {
        if (w.result.steps == 0 || w.length < w.result.steps) {
            w.result.steps = w.length;
            w.directedCount = 0;
        }
        if (w.length == w.result.steps)
            ++w.directedCount;
    }
    const int dx[4] = {0, -1, 0, 1};
    const int dy[4] = {-1, 0, 1, 0};
    for (int d = 0; d < 4; ++d) {
        const int nx = x + dx[d];
        const int ny = y + dy[d];
        if (nx >= 0 && ny >= 0 && nx < w.width && ny < w.height && !w.used[nx][ny])
            walk(w, nx, ny);
    }
    w.used[x][y] = false;
    flip(w, x, y);
    --w.length;
}

} // namespace

BruteForceResult bruteForceSolve(const PuzzleRecord& record)
{
    Walker w;
    w.record = &record;
    w.width = recordWidth(record);
    w.height = recordHeight(record);
    for (int y = 1; y <= w.height - 2; ++y) {
        for (int x = 1; x <= w.width - 2; ++x)
            w.black[y] += recordCell(record, x, y) == 0 ? 1 : 0;
        w.mixedRows += mixed(w, y) ? 1 : 0;
    }
    for (int x = 0; x < w.width; ++x)
        for (int y = 0; y < w.height; ++y)
            walk(w, x, y);
    w.result.shortestCount = w.result.steps == 1 ? w.directedCount : w.directedCount / 2;
    return w.result;
}
