#pragma once
// New puzzles: a random path is drawn first and the colours are set so that
// committing it solves the board; the exact solver then measures what the
// puzzle really asks (its shortest solution may well be another path).
#include <cstdint>
#include <vector>

#include "play/puzzle_record.h"
#include "difficulty.h"

// A small deterministic generator, the same on every machine and library.
struct Random {
    uint64_t state;
};
uint32_t nextRandom(Random& r);
int randomBelow(Random& r, int n); // 0 .. n-1

// Difficulty levels, each asking something more of the player, judged on
// every shortest solution:
// 1 plain: each row flips its smaller colour, the path stays inside;
// 2 plain, over a longer path;
// 3 one row must flip its larger colour;
// 4 the path must detour over the frame (at most one larger colour);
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
    int maxAttempts = 4000;      // random paths tried before giving up
    int maxLength = 0;           // cells of the drawn path at most (0: by the level alone)
    bool anyLevel = false;       // keep whatever the measure says instead of asking for the level
    long long countCap = solutionCountCap; // shortest solutions counted at most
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
