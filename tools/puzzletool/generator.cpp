#include "generator.h"

#include <algorithm>
#include <cstring>

#include "board_rules.h"

uint32_t nextRandom(Random& r)
{
    // splitmix64: tiny, fast and well mixed.
    r.state += 0x9e3779b97f4a7c15ull;
    uint64_t z = r.state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int randomBelow(Random& r, int n) { return n <= 1 ? 0 : static_cast<int>(nextRandom(r) % static_cast<uint32_t>(n)); }

namespace {

struct Walk {
    std::vector<GridPoint> cells;
};

// A self-avoiding walk from a random inner cell. It prefers going straight
// (long runs read well and make rows with large flipped classes) and enters
// the frame with weight `frameWeight`; it stops at `length` cells or when
// boxed in, and never ends on the frame.
Walk randomWalk(int width, int height, int length, int frameWeight, Random& random)
{
    Walk walk;
    bool used[maxBoardWidth][maxBoardHeight] = {};
    GridPoint p{1 + randomBelow(random, width - 2), 1 + randomBelow(random, height - 2)};
    walk.cells.push_back(p);
    used[p.x][p.y] = true;
    int lastDir = -1;
    const int dx[4] = {0, -1, 0, 1};
    const int dy[4] = {-1, 0, 1, 0};
    while (static_cast<int>(walk.cells.size()) < length) {
        int weights[4] = {};
        int total = 0;
        for (int d = 0; d < 4; ++d) {
            const int nx = p.x + dx[d];
            const int ny = p.y + dy[d];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || used[nx][ny])
                continue;
            int w = onFrameRing(width, height, nx, ny) ? frameWeight : 6;
            if (onFrameRing(width, height, p.x, p.y) && onFrameRing(width, height, nx, ny))
                w = 6; // once on the frame, running along it is as likely as coming back in
            if (d == lastDir)
                w *= 2;
            weights[d] = w;
            total += w;
        }
        if (total == 0)
            break;
        int pick = randomBelow(random, total);
        int d = 0;
        while (pick >= weights[d]) {
            pick -= weights[d];
            ++d;
        }
        p = {p.x + dx[d], p.y + dy[d]};
        used[p.x][p.y] = true;
        walk.cells.push_back(p);
        lastDir = d;
    }
    while (!walk.cells.empty() && onFrameRing(width, height, walk.cells.back().x, walk.cells.back().y))
        walk.cells.pop_back();
    return walk;
}

} // namespace

bool meetsDifficulty(const PuzzleFigures& f, int difficulty)
{
    if (!f.proven)
        return false;
    const bool detour = f.frameCells > 0;
    switch (difficulty) {
    case 1:
    case 2: return f.majorityRows == 0 && !detour;
    case 3: return f.majorityRows == 1 && !detour;
    case 4: return detour && f.majorityRows <= 1;
    default: return f.majorityRows >= 2 || (f.majorityRows >= 1 && detour);
    }
}

bool generateCandidate(const GenerateRequest& request, Random& random, Candidate& out)
{
    const int w = request.width;
    const int h = request.height;
    const int inner = (w - 2) * (h - 2);
    const int level = request.difficulty;
    // Longer paths for harder levels; the frame only where a detour is asked for.
    const int minShare = level <= 1 ? 25 : (level == 2 ? 40 : 40);
    const int maxShare = level <= 1 ? 45 : (level == 2 ? 60 : 70);
    const int frameWeight = level == 4 ? 6 : (level == 5 ? 2 : 0);
    for (int attempt = 0; attempt < request.maxAttempts; ++attempt) {
        const int share = minShare + randomBelow(random, maxShare - minShare + 1);
        int length = 2 + inner * share / 100;
        if (request.maxLength > 0)
            length = std::min(length, request.maxLength);
        const Walk walk = randomWalk(w, h, length, frameWeight, random);
        if (static_cast<int>(walk.cells.size()) < length * 3 / 4)
            continue;

        PuzzleRecord& r = out.record;
        std::memset(&r, 0, sizeof r);
        r.width = w;
        r.height = h;
        bool onPath[maxBoardWidth][maxBoardHeight] = {};
        for (GridPoint p : walk.cells)
            onPath[p.x][p.y] = true;
        int uniformRows = 0;
        for (int y = 0; y < h; ++y) {
            // Each row's colour after the walk is committed.
            const int after = randomBelow(random, 2);
            int black = 0;
            for (int x = 0; x < w; ++x) {
                if (onFrameRing(w, h, x, y)) {
                    recordCell(r, x, y) = 2;
                } else {
                    recordCell(r, x, y) = onPath[x][y] ? 1 - after : after;
                    black += recordCell(r, x, y) == 0 ? 1 : 0;
                }
            }
            if (y > 0 && y < h - 1 && (black == 0 || black == w - 2))
                ++uniformRows;
        }
        // Every row gives the player something to read; from level 3 on one
        // uniform row may stand in the way.
        if (uniformRows > (level >= 3 && h > 4 ? 1 : 0) || allRowsUniform(r))
            continue;
        out.figures = measurePuzzle(r, request.maxNodes, request.countCap);
        if (!(request.anyLevel ? out.figures.proven : meetsDifficulty(out.figures, level)))
            continue;
        r.record = out.figures.par;
        return true;
    }
    return false;
}

std::vector<Candidate> generatePuzzles(const GenerateRequest& request)
{
    std::vector<Candidate> out;
    Random random{request.seed};
    for (int i = 0; i < request.count; ++i) {
        Candidate c;
        if (!generateCandidate(request, random, c))
            break;
        out.push_back(c);
    }
    return out;
}
