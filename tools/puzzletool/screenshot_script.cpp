#include "screenshot_script.h"

#include <algorithm>

#include "board_rules.h"
#include "play/rules.h"
#include "play_script.h"
#include "solver.h"

namespace {

// Frames of the colour change, which starts in frame `commit`: one more when
// that frame's counter (commit - 1) is odd.
int flipFrames(int commit) { return commit % 2 == 0 ? 15 : 16; }
int sweepFrames(const PuzzleRecord& r) { return 4 * (recordWidth(r) - 1); }
int innerRows(const PuzzleRecord& r) { return recordHeight(r) - 2; }

bool onPath(const std::vector<GridPoint>& path, GridPoint p)
{
    return std::find(path.begin(), path.end(), p) != path.end();
}

// The path played on a puzzle: the solver's, or for a silver medal the
// solver's with one frame cell added next to one of its ends.
std::vector<GridPoint> planPath(const PuzzleRecord& r, const std::vector<GridPoint>& solved, bool silver)
{
    std::vector<GridPoint> path = solved;
    if (!silver)
        return path;
    const int width = recordWidth(r);
    const int height = recordHeight(r);
    auto spareFrame = [&](GridPoint p) {
        return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height && onFrameRing(width, height, p.x, p.y) &&
               !onPath(solved, p);
    };
    const GridPoint directions[] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    for (GridPoint d : directions) {
        const GridPoint afterLast{path.back().x + d.x, path.back().y + d.y};
        if (spareFrame(afterLast)) {
            path.push_back(afterLast);
            return path;
        }
        const GridPoint beforeFirst{path.front().x + d.x, path.front().y + d.y};
        if (spareFrame(beforeFirst)) {
            path.insert(path.begin(), beforeFirst);
            return path;
        }
    }
    return path;
}

// The inner rows the game sweeps when only the first `cells` cells of the path are committed.
int rowsClearedBy(const PuzzleRecord& r, const std::vector<GridPoint>& path, size_t cells)
{
    PuzzleRecord after = r;
    for (size_t k = 0; k < cells; ++k)
        recordCell(after, path[k].x, path[k].y) = flippedColour(recordCell(after, path[k].x, path[k].y));
    int cleared = 0;
    for (int y = 1; y <= innerRows(r); ++y)
        if (innerRowUniform(recordWidth(r), y, [&after](int x, int row) { return recordCell(after, x, row); }))
            ++cleared;
    return cleared;
}

struct Tour {
    PlayScript script;
    GridPoint cursor{0, 0};

    void shot(const std::string& name) { script.shot("screenshot-" + name + ".png"); }

    // From the menu, with the puzzle selected: start it and wait until its
    // board takes the buttons (the latch of the menu's B is released).
    void start()
    {
        script.hold("B");
        script.release(3);
        cursor = {0, 0};
    }

    // After a solve committed in frame `commit`: back in the menu, then on to
    // the next puzzle (the carousel takes 20 frames, the very first move 14).
    void onward(const PuzzleRecord& r, int commit)
    {
        script.until(commit + flipFrames(commit) + innerRows(r) * sweepFrames(r) + 3);
        script.hold("RIGHT");
        script.release(24);
    }

    // The longest wrong start of the path that still leaves most rows
    // standing, committed, and the failure dialog; then "RETRY" and Y, which
    // takes the path away.
    void fail(const PuzzleRecord& r, const std::vector<GridPoint>& path)
    {
        size_t best = 0;
        for (size_t k = 1; k < path.size(); ++k) {
            const int c = rowsClearedBy(r, path, k);
            if (c * 2 <= innerRows(r) && c > rowsClearedBy(r, path, best))
                best = k;
        }
        script.drawPath(cursor, path, best);
        const int c = script.commit();
        script.until(c + flipFrames(c) + rowsClearedBy(r, path, best) * sweepFrames(r) + 8);
        shot("failed");
        script.hold("B"); // "RETRY"
        script.release(2);
        script.hold("Y"); // and the path away
        script.release(2);
    }

    // The last puzzle: the menu, the idle cursor, half the path and the pause
    // dialog over it, the whole path, the colour change, a sweep, the verdict.
    void showcase(const PuzzleRecord& r, const std::vector<GridPoint>& path)
    {
        script.until(script.nextFrame + 20);
        shot("menu");
        start();
        script.walkTo(cursor, {recordWidth(r) / 2, recordHeight(r) / 2});
        script.until(script.nextFrame + 12);
        shot("cursor");

        const size_t half = path.size() / 2;
        script.drawPath(cursor, path, half);
        script.hold("START");
        script.release(6);
        shot("pause");
        script.hold("B"); // "CONTINUE PUZZLE"
        script.release(2);
        for (size_t k = half; k < path.size(); ++k)
            script.walkTo(cursor, path[k]);
        script.release(6);
        shot("path");

        const int c = script.commit();
        const int flip = flipFrames(c);
        // Entry e of the tiles' change shows in frames c + 2e - 1 and c + 2e,
        // one frame later when the change begins on an odd counter.
        script.until(c + 2 * 3 - 1 + c % 2);
        shot("flip");
        // The wave halfway across the middle row, the rows above it gone.
        const int width = recordWidth(r);
        const int row = (recordHeight(r) - 1) / 2;
        const int sweep = c + flip + 1 + (row - 1) * sweepFrames(r);
        script.until(sweep + 2 * (width - 2 - (width - 1) / 2));
        shot("sweep");
        script.until(c + flip + innerRows(r) * sweepFrames(r) + 2);
        shot("welldone");
    }
};

} // namespace

MadeScript screenshotScript(const std::vector<PuzzleRecord>& records, const ScreenshotPlan& plan)
{
    const auto silver = [&plan](int p) {
        return std::find(plan.silver.begin(), plan.silver.end(), p) != plan.silver.end();
    };
    if (plan.main < 1 || plan.main > static_cast<int>(records.size())) {
        return {"", "puzzle " + std::to_string(plan.main) + " is not in the file"};
    }
    if (plan.fail < 1 || plan.fail >= plan.main) {
        return {"", "the failure is shown on a puzzle solved before puzzle " + std::to_string(plan.main)};
    }
    if (silver(plan.fail)) {
        return {"", "puzzle " + std::to_string(plan.fail) +
                " shows the failure with the solver's own path, so it cannot be in silver"};
    }
    std::vector<std::vector<GridPoint>> paths;
    for (int p = 1; p <= plan.main; ++p) {
        const PuzzleRecord& r = records[static_cast<size_t>(p - 1)];
        const SolveResult s = solvePuzzle(r);
        if (!s.solved) {
            return {"", "no solution for puzzle " + std::to_string(p)};
        }
        paths.push_back(planPath(r, s.path, silver(p)));
    }

    Tour tour;
    // Frame f shows the loading bar after stage f; frame 10 "PRESS START".
    tour.script.until(6);
    tour.shot("loading");
    tour.script.until(10);
    tour.shot("ready");
    tour.script.hold("START");
    tour.script.release(2);
    for (int p = 1; p < plan.main; ++p) {
        const PuzzleRecord& r = records[static_cast<size_t>(p - 1)];
        const std::vector<GridPoint>& path = paths[static_cast<size_t>(p - 1)];
        tour.start();
        if (p == plan.fail)
            tour.fail(r, path);
        tour.script.drawPath(tour.cursor, path, path.size());
        tour.onward(r, tour.script.commit());
    }
    tour.showcase(records[static_cast<size_t>(plan.main - 1)], paths.back());
    return {tour.script.text, ""};
}

MadeScript shortestPathScript(const PuzzleRecord& record, int number)
{
    const SolveResult s = solvePuzzle(record);
    if (!s.solved || !s.proven) {
        return {"", "puzzle " + std::to_string(number) + " has no proven shortest path"};
    }
    PlayScript play;
    GridPoint cursor{0, 0};
    play.drawAndCommit(cursor, s.path);
    return {"# puzzle " + std::to_string(number) + ": " + std::to_string(s.steps) + " steps, from the corner\n" +
                play.text,
            ""};
}
