#pragma once
// The slow, obviously right answer the solver is checked against: every
// simple path of the board, tried one by one with the rule itself.
#include "board_rules.h"

struct BruteForceResult {
    int steps = 0;             // shortest solving path; 0 when none
    long long shortestCount = 0; // solving paths of that length, a path and its reverse once
};

BruteForceResult bruteForceSolve(const PuzzleRecord& record);
