#pragma once
// New puzzles: a random path is drawn first and the colours are set so that
// committing it solves the board; the exact solver then measures what the
// puzzle really asks (its shortest solution may well be another path).
#include <cstdint>
#include <vector>

#include "collection/puzzle_record.h"
#include "difficulty.h"

// A small deterministic generator, the same on every machine and library.
struct Random {
    uint64_t state;
};
uint32_t nextRandom(Random& r);
int randomBelow(Random& r, int n); // 0 .. n-1

// Difficulty levels, each asking one thing more of the player:
// 1 flip each row's smaller colour, no detour; 2 the same over a longer path
// with few shortest solutions; 3 one trick: a row flips its larger colour or
// the path detours over the frame; 4 a row must flip its larger colour;
// 5 two tricks: larger colours in two rows, or one together with a detour.
constexpr int minDifficulty = 1;
constexpr int maxDifficulty = 5;

struct GenerateRequest {
    int width = 7;            // board, frame ring included
    int height = 6;
    int difficulty = 1;
    uint64_t seed = 1;
    int count = 1;
    long long maxNodes = 200000; // candidates whose proof needs more are rejected
    int maxAttempts = 20000;     // candidates tried before giving up
};

struct Candidate {
    PuzzleRecord record;      // record = par, everything else 0
    PuzzleFigures figures;
};

// Whether the measured figures meet a difficulty level.
bool meetsDifficulty(const PuzzleFigures& f, int difficulty);

// One candidate for the request, from `random`; false after maxAttempts tries.
bool generateCandidate(const GenerateRequest& request, Random& random, Candidate& out);

// `count` candidates from the request's seed.
std::vector<Candidate> generatePuzzles(const GenerateRequest& request);
