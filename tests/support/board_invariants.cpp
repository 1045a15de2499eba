/*
 * Walks the board's path list from its first node, counting from 1, and holds each node against
 * its neighbours, its cell and the play state. The first failure returns at once with its message,
 * so later checks can rely on what earlier ones proved, such as coordinates being in range.
 * pathMarkersAgree looks at the markers alone and takes linked nodes to be neighbours, so its
 * verdict means most on a board that boardInvariantsHold has passed. Both only read the board.
 */
#include "board_invariants.h"

#include <cstdlib>
#include <vector>

#include "play/board.h"

namespace {

// The distance counted in single steps must be exactly 1: the same cell gives 0 and a diagonal
// neighbour 2, and both fail.
bool adjacent(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return std::abs(ax - bx) + std::abs(ay - by) == 1;
}

// Sides as bits, top, left, bottom, right.
enum : unsigned { top = 1, left = 2, bottom = 4, right = 8 };

// Markers 0 to 3 touch one side and 4 to 9 touch two. A value outside the table yields no sides,
// so it fails wherever a side is needed.
unsigned sidesOf(int32_t marker)
{
    static const unsigned sides[10] = {
        top, left, bottom, right,
        right | bottom, left | bottom, left | top, right | top,
        left | right, top | bottom,
    };
    return marker >= 0 && marker < 10 ? sides[marker] : 0;
}

// The side of cell (fx, fy) that faces the neighbouring cell (tx, ty).
unsigned sideTowards(int32_t fx, int32_t fy, int32_t tx, int32_t ty)
{
    // Rows count downwards, so a smaller y lies towards the top. For neighbours just one
    // coordinate differs, and the order of these tests does not matter.
    if (ty < fy) return top;
    if (tx < fx) return left;
    if (ty > fy) return bottom;
    return right;
}

} // namespace

::testing::AssertionResult boardInvariantsHold(const Board* board)
{
    const int32_t width = boardWidth(board);
    const int32_t height = boardHeight(board);
    // One slot per cell, column after column, holding the number of the node found there. 0 can
    // mean "none" because nodes count from 1. With height 3, cell (2, 1) uses slot 2 * 3 + 1 = 7.
    std::vector<int32_t> nodeStep(static_cast<size_t>(width * height), 0);

    int32_t k = 0;
    const PathNode* last = nullptr;
    for (const PathNode* node = board->path; node; node = node->next) {
        ++k;
        // Tested inside the loop, so the walk ends at the first surplus node however long the list
        // is.
        if (k > board->steps)
            return ::testing::AssertionFailure()
                   << "the path has more nodes than steps (" << board->steps << ")";
        if (node->prev != last)
            return ::testing::AssertionFailure() << "node " << k << " has a wrong prev link";
        // Must come before the two lookups below, which index by these coordinates.
        if (node->x < 0 || node->x >= width || node->y < 0 || node->y >= height)
            return ::testing::AssertionFailure()
                   << "node " << k << " lies outside the board at (" << node->x << ", "
                   << node->y << ")";
        int32_t& seen = nodeStep[static_cast<size_t>(node->x * height + node->y)];
        if (seen != 0)
            return ::testing::AssertionFailure() << "nodes " << seen << " and " << k
                                                 << " share cell (" << node->x << ", " << node->y << ")";
        seen = k;
        const Cell& cell = board->columns[node->x][node->y];
        if (!cell.onPath || cell.step != k)
            return ::testing::AssertionFailure()
                   << "node " << k << " lies on cell (" << node->x << ", " << node->y
                   << ") with onPath " << cell.onPath << " and step " << cell.step;
        if (last && !adjacent(last->x, last->y, node->x, node->y))
            return ::testing::AssertionFailure()
                   << "nodes " << k - 1 << " and " << k << " do not share a side";
        last = node;
    }
    if (k != board->steps)
        return ::testing::AssertionFailure()
               << "the path has " << k << " nodes but steps is " << board->steps;

    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            const Cell& cell = board->columns[x][y];
            // The walk has vouched for cells with a node; this finds marks left behind on the
            // others, such as a step number kept after a node was removed.
            if (nodeStep[static_cast<size_t>(x * height + y)] == 0 && (cell.onPath || cell.step != 0))
                return ::testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") carries no node but has onPath "
                       << cell.onPath << " and step " << cell.step;
        }
    }

    if (board->cursorX < 0 || board->cursorX >= width || board->cursorY < 0 || board->cursorY >= height)
        return ::testing::AssertionFailure()
               << "the cursor lies outside the board at (" << board->cursorX << ", "
               << board->cursorY << ")";
    const bool cursorOnPath = board->columns[board->cursorX][board->cursorY].onPath;
    // With no path yet there is no last node, and the cursor may stand anywhere on the board.
    const bool besideLast = !last || adjacent(last->x, last->y, board->cursorX, board->cursorY);
    const bool editingForm = !cursorOnPath && besideLast;
    const bool committedForm = last && last->x == board->cursorX && last->y == board->cursorY;
    if (board->playState == 0 && !editingForm)
        return ::testing::AssertionFailure()
               << "while editing the cursor at (" << board->cursorX << ", " << board->cursorY
               << ") is " << (cursorOnPath ? "on the path" : "not beside the last node");
    if (board->playState != 0 && !editingForm && !committedForm)
        return ::testing::AssertionFailure()
               << "in play state " << board->playState << " the cursor at (" << board->cursorX
               << ", " << board->cursorY << ") is neither beside nor on the last node";

    // The rule runs one way: pathActive may be true while the path is still empty.
    if (!board->pathActive && (board->path || board->steps != 0))
        return ::testing::AssertionFailure()
               << "pathActive is false but the path has " << board->steps << " steps";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult pathMarkersAgree(const Board* board)
{
    int32_t k = 0;
    for (const PathNode* node = board->path; node; node = node->next) {
        ++k;
        const unsigned sides = sidesOf(node->marker);
        // Collects the sides the path uses here. A node at (2, 1) entered from (1, 1) and left for
        // (2, 2) needs left and bottom, 2 | 4 = 6, which marker 5 supplies.
        unsigned needed = 0;
        if (node->prev)
            needed |= sideTowards(node->x, node->y, node->prev->x, node->prev->y);
        if (node->next)
            needed |= sideTowards(node->x, node->y, node->next->x, node->next->y);
        else if (board->playState == 0)
            needed |= sideTowards(node->x, node->y, board->cursorX, board->cursorY);
        // One-sided markers belong to the first node and to no other. Extra sides are accepted, so
        // outside editing the last node need only join the side it was entered by.
        const bool isStart = node->marker >= 0 && node->marker <= 3;
        if ((sides & needed) != needed || isStart != (node->prev == nullptr))
            return ::testing::AssertionFailure()
                   << "node " << k << " at (" << node->x << ", " << node->y << ") has marker "
                   << node->marker << ", which does not join the sides its path uses";
    }
    return ::testing::AssertionSuccess();
}
