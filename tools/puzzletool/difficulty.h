#pragma once
// The figures that say what a puzzle asks of the player, measured by the
// exact solver over every shortest solution, and the one difficulty number
// the puzzle set is ordered by. docs/puzzles.md explains each figure.
#include <string>
#include <vector>

#include "grid_point.h"
#include "play/puzzle_record.h"

// The ideas a shortest solution can use, as bits. A puzzle "has" an idea
// only when every one of its shortest solutions uses it.
enum Idea : unsigned {
    ideaLargerColour = 1u << 0, // a row flips its larger colour (the other one is not empty)
    ideaFrameDetour = 1u << 1,  // the path runs over the frame
    ideaRecross = 1u << 2,      // a row whose flipped cells lie side by side is entered twice
    ideaGap = 1u << 3,          // a row's flipped cells have an unflipped cell between them
    ideaWholeRow = 1u << 4,     // a row already of one colour is flipped whole
    ideaTwoTrips = 1u << 5,     // the path goes out over the frame and back in twice or more
    ideaCorner = 1u << 6,       // the path turns a corner of the frame ring
    ideaFalsePlan = 1u << 7,    // a row colouring that looks right cannot be drawn in par (a trap);
                                // a figure of the puzzle, not of one path
};
constexpr int ideaCount = 8;
constexpr unsigned allIdeas = (1u << ideaCount) - 1;

// The older ideas a board that shows `idea` for the first time may need
// with it: two trips and the corner are frame detours, and a new idea is what
// makes an old plan fail, so the false plan may come with any.
unsigned companionIdeas(unsigned idea);
// The idea named `name` ("larger colour", ...), 0 when there is none such.
unsigned ideaFromName(const std::string& name);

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
    unsigned ideas = 0;        // Idea bits every shortest solution uses (0 unless counted),
                               // with ideaFalsePlan when there is a trap
    unsigned anyIdeas = 0;     // Idea bits some shortest solution uses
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
    int frameTrips = 0;        // fewest separate runs over the frame, over the shortest solutions
    // The second measure: a player who starts on any tile that looks right and
    // then picks uniformly among the moves that look right reaches a shortest
    // solution with this chance; `luckBits` is -log2 of it (docs/puzzles.md).
    double luckBits = 0;
    // Each shortest solution in each direction as its turns, one letter a step
    // (docs/puzzles.md): what the repeat-by-solution rule compares.
    std::vector<std::string> turnings;
    std::vector<GridPoint> path; // one shortest solution, as the proof found it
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
// A repeat by solution: the same ideas, and a shortest solution of one that
// takes nearly the same turns as one of the other's, mirrored or reversed
// (the frame runs included); a finished row's colour plays no part in it.
bool solutionsRepeat(const PuzzleFigures& a, const PuzzleFigures& b);
// Turn letters two solutions may differ by and still play alike.
int turnTolerance(size_t length);

bool boardsRepeat(const std::vector<std::string>& a, const std::vector<std::string>& b);
