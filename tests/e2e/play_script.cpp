/*
 * Appends one line of script text per command and moves nextFrame on by that command's length, so
 * the text and the count stay in step. The larger actions are built from hold and release, and the
 * order of calls is the order of play. A shot adds a line but takes no frame.
 */
#include "play_script.h"

int PlayScript::hold(const std::string& buttons, int frames)
{
    text += "hold " + buttons + " " + std::to_string(frames) + "\n";
    const int first = nextFrame;
    nextFrame += frames;
    return first;
}

int PlayScript::release(int frames)
{
    text += "release " + std::to_string(frames) + "\n";
    const int first = nextFrame;
    nextFrame += frames;
    return first;
}

void PlayScript::shot(const std::string& file)
{
    text += "shot " + file + "\n";
}

int PlayScript::leaveLoadingScreen()
{
    // On a fresh script these are frames 2 to 10, so START falls on frame 11.
    release(9);
    return hold("START");
}

int PlayScript::startPuzzle()
{
    const int pressed = hold("B");
    release();
    return pressed;
}

static void step(PlayScript& script, const char* direction)
{
    script.hold(direction);
    script.release();
}

int PlayScript::drawAndCommit(Point& cursor, const std::vector<Point>& path)
{
    release(); // a new board ignores B until every button has been up once
    for (; cursor.x < path[0].x; ++cursor.x) step(*this, "RIGHT");
    for (; cursor.x > path[0].x; --cursor.x) step(*this, "LEFT");
    for (; cursor.y < path[0].y; ++cursor.y) step(*this, "DOWN");
    for (; cursor.y > path[0].y; --cursor.y) step(*this, "UP");
    step(*this, "B");
    // One press is written per cell, so neighbouring entries must be one step apart; path[0], read
    // above, needs a path that is not empty.
    for (size_t i = 1; i < path.size(); ++i) {
        const Point to = path[i];
        step(*this, to.x > cursor.x ? "RIGHT" : to.x < cursor.x ? "LEFT" : to.y > cursor.y ? "DOWN" : "UP");
        cursor = to;
    }
    return hold("B");
}

int PlayScript::commitOnFirstPuzzle(const std::vector<Point>& path)
{
    leaveLoadingScreen();
    release();
    startPuzzle();
    Point cursor{0, 0};
    const int commit = drawAndCommit(cursor, path);
    release(1500);
    return commit;
}
