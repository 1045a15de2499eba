#pragma once
// Writes replay scripts from what a player does, keeping count of the frames:
// the first command plays frame 2 (frame 1 always sees no button held). The one
// way a path becomes button presses, for the tests, the pictures in docs/ and
// the installed game's test alike.
#include <string>
#include <vector>

#include "grid_point.h"

struct PlayScript {
    std::string text;
    int nextFrame = 2; // the frame the next command starts in

    int hold(const std::string& buttons, int frames = 1); // each returns its first frame
    int release(int frames = 1);
    void shot(const std::string& file);
    // No button held until frame `frame` has been shown (nothing when it has).
    void until(int frame);
    // One frame held, one frame up: a single move or a single B.
    void press(const std::string& button);

    // The nine loading frames left, then START: returns the first menu frame.
    int leaveLoadingScreen();
    // B in the menu on a standing carousel, then the set-up frame: returns the B frame.
    int startPuzzle();

    // The cursor from its cell to `to`: across first, then up or down, one
    // press a cell.
    void walkTo(GridPoint& cursor, GridPoint to);
    // The first `cells` cells of a path from a standing cursor: to the first
    // cell, B, then cell by cell. The cursor ends on the last cell drawn; the
    // path is not committed.
    void drawPath(GridPoint& cursor, const std::vector<GridPoint>& path, size_t cells);
    // B on the cursor's cell commits the path: returns the frame of the commit.
    int commit();
    // A new board's whole path: a frame with no button held (a new board
    // ignores B until every button has been up once), the path drawn from the
    // cursor's cell, and the commit. Returns the frame of the commit.
    int drawAndCommit(GridPoint& cursor, const std::vector<GridPoint>& path);
};
