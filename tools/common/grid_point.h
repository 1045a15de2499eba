#pragma once
// A cell of a board as the tools name it: column x from the left, row y from the top.

struct GridPoint {
    int x;
    int y;
};

inline bool operator==(GridPoint a, GridPoint b) { return a.x == b.x && a.y == b.y; }
