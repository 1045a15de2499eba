#pragma once
// The figures that say what a puzzle asks of the player, measured by the
// exact solver over every shortest solution, and the one difficulty number
// the puzzle set is ordered by. docs/puzzles.md explains each figure.
#include <string>
#include <vector>

#include "play/puzzle_record.h"

// The ideas a shortest solution can use, as bits. A puzzle "has" an idea
// only when every one of its shortest solutions uses it.
enum Idea : unsigned {
    ideaLargerColour = 1u << 0, // a row flips its larger colour (the other one is not empty)
    ideaFrameDetour = 1u << 1,  // the path runs over the frame
    ideaRecross = 1u << 2,      // a row whose flipped cells lie side by side is entered twice
    ideaGap = 1u << 3,          // a row's flipped cells have an unflipped cell between them
    ideaWholeRow = 1u << 4,     // a row already of one colour is flipped whole
};
constexpr int ideaCount = 5;

// The idea's name as the report prints it, e.g. "larger colour"; `bit` is one Idea.
const char* ideaName(unsigned bit);
// The ideas as a list of names ("none" for no idea).
std::string ideaList(unsigned ideas);
int ideaTotal(unsigned ideas);

// Shortest solutions are counted up to this; a count that reaches it is shown as ">=".
constexpr long long solutionCountCap = 1000;

struct PuzzleFigures {
    bool proven = false;       // par and every figure below are exact
    int par = 0;               // shortest solution, in steps
    int innerWidth = 0;
    int innerHeight = 0;
    int majorityRows = 0;      // fewest rows flipping their larger colour, over the shortest solutions
    int frameCells = 0;        // fewest frame cells, over the shortest solutions
    long long solutions = 0;   // shortest solutions (each drawn path and its reverse once)
    bool solutionsCounted = false; // false: `solutions` is a lower bound (the cap or the node bound hit)
    long long nodes = 0;       // search nodes of the proof
    long long countNodes = 0;  // search nodes of the count of shortest solutions
    unsigned ideas = 0;        // Idea bits every shortest solution uses (0 unless counted)
    int plausibleChoices = 0;  // row colourings a player could not rule out at a glance
    int solvingChoices = 0;    // of those, the ones a shortest path solves
    int traps = 0;             // plausible colourings that no path of par steps solves
    bool straight = false;     // some shortest solution is one straight line of 3 or more cells
    std::string shape;         // the cells the shortest solutions flip, up to place and mirroring
    int spanWidth = 0;         // columns and rows from the first to the last flipped cell
    int spanHeight = 0;
    // The decisions along the shortest solution that asks fewest (docs/puzzles.md):
    int freeSteps = 0;         // steps with more than one move that still looks right
    int forcedSteps = 0;       // steps with exactly one such move
    double decisionBits = 0;   // sum over the steps of log2(moves that look right)
    int deadEnds = 0;          // cells that look right at some step and lead to no par path
    int paddingRows = 0;       // rows none of whose tiles any shortest solution flips,
    int paddingColumns = 0;    // not counting a finished row the path crosses; columns alike
    bool crossesFinishedRow = false; // a finished row between flipped ones stays unflipped
    std::vector<std::string> inner; // the inner cells, one string a row ('X' black, '.' white)
    double difficulty = 0;     // see docs/puzzles.md
};

int innerArea(const PuzzleFigures& f);

// Solves the puzzle and measures it. `maxNodes` bounds the proof and, again,
// the count of shortest solutions (0: no bound); `countCap` bounds the count.
PuzzleFigures measurePuzzle(const PuzzleRecord& record, long long maxNodes,
                            long long countCap = solutionCountCap);

// The figures as one line of text, e.g. for a comment above a puzzle.
std::string describeFigures(const PuzzleFigures& f);

// Near-duplicates: the same ideas on the same shape of flipped cells, which
// also catches a puzzle that is another with spare rows or columns, or mirrored.
bool nearDuplicates(const PuzzleFigures& a, const PuzzleFigures& b);

// A walk: most steps of the easiest shortest solution are forced. A path
// shorter than this is seen whole at a glance and is never a walk.
constexpr int walkMinPar = 9;
bool isWalk(const PuzzleFigures& f);

// A repeat: `b` is `a` mirrored left-right or top-bottom and/or with the
// colours swapped, or that with one spare row or column (either way round).
// A board turned a quarter is another puzzle: the rules sweep rows.
bool boardsRepeat(const std::vector<std::string>& a, const std::vector<std::string>& b);
