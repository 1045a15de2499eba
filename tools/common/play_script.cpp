/*
 * Builds a replay script as text while nextFrame tracks the frame the next command starts in.
 * Moves, paths and commits all go through hold and release, which add to text and count together;
 * shot adds a line but takes no frame.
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

void PlayScript::until(int frame)
{
    // With nextFrame at 2, until(10) releases 9 frames, 2 to 10, and leaves nextFrame at 11.
    if (frame >= nextFrame)
        release(frame + 1 - nextFrame);
}

void PlayScript::press(const std::string& button)
{
    hold(button);
    release();
}

int PlayScript::leaveLoadingScreen()
{
    release(9);
    return hold("START");
}

int PlayScript::startPuzzle()
{
    const int pressed = hold("B");
    release();
    return pressed;
}

void PlayScript::walkTo(GridPoint& cursor, GridPoint to)
{
    // The caller's cursor moves with each press, so it stays in step with the script.
    for (; cursor.x < to.x; ++cursor.x) press("RIGHT");
    for (; cursor.x > to.x; --cursor.x) press("LEFT");
    for (; cursor.y < to.y; ++cursor.y) press("DOWN");
    for (; cursor.y > to.y; --cursor.y) press("UP");
}

void PlayScript::drawPath(GridPoint& cursor, const std::vector<GridPoint>& path, size_t cells)
{
    // The path must not be empty; its first cell is visited even when cells is 0.
    walkTo(cursor, path[0]);
    press("B");
    for (size_t i = 1; i < cells && i < path.size(); ++i)
        walkTo(cursor, path[i]);
}

int PlayScript::commit()
{
    return hold("B");
}

int PlayScript::drawAndCommit(GridPoint& cursor, const std::vector<GridPoint>& path)
{
    release();
    drawPath(cursor, path, path.size());
    return commit();
}
