#pragma once
// Builds replay scripts from what a player does, keeping count of the frames:
// the first command plays frame 2 (frame 1 always sees no button held).
#include <string>
#include <vector>

struct Point {
    int x;
    int y;
};

struct PlayScript {
    std::string text;
    int nextFrame = 2; // the frame the next command starts in

    int hold(const std::string& buttons, int frames = 1); // each returns its first frame
    int release(int frames = 1);
    void shot(const std::string& file);

    // The nine loading frames left, then START: returns the first menu frame.
    int leaveLoadingScreen();
    // B in the menu on a standing carousel, then the set-up frame: returns the B frame.
    int startPuzzle();
    // From the cursor's cell to the path's first cell, B, along the path, and B
    // again to commit it; every move a press of one frame and a release. The
    // cursor ends on the path's last cell. Returns the frame of the commit.
    int drawAndCommit(Point& cursor, const std::vector<Point>& path);
    // From the start: the loading screen left, puzzle 1 started, `path` drawn
    // and committed from the cursor's first place, then 1500 frames of nothing.
    // Returns the frame of the commit.
    int commitOnFirstPuzzle(const std::vector<Point>& path);
};
