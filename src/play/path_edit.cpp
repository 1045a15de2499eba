#include "play/path_edit.h"

#include "gfx/assets.h"
#include "gfx/sound.h"
#include "shell/buttons.h"

// Frames to wait after a move or a step back before a held direction acts again.
static constexpr int32_t repeatDelay = 4;

// Marker values: starts leave through the top, left, bottom, right side;
// corners and straights name the two sides they join.
enum Marker : int32_t {
    startUp = 0,
    startLeft = 1,
    startDown = 2,
    startRight = 3,
    cornerRightBottom = 4,
    cornerLeftBottom = 5,
    cornerLeftTop = 6,
    cornerRightTop = 7,
    straightH = 8,
    straightV = 9,
};

// The marker for a node at n that the path leaves in `direction`, entered from
// the previous node at p. Up and down compare the columns, left and right the
// rows: the path cannot come in through the side it leaves by.
static int32_t markerFor(Direction direction, const PathNode& p, const PathNode& n)
{
    switch (direction) {
    case Direction::Up:
        return p.x == n.x ? straightV : (p.x < n.x ? cornerLeftTop : cornerRightTop);
    case Direction::Left:
        return p.y == n.y ? straightH : (p.y < n.y ? cornerLeftTop : cornerLeftBottom);
    case Direction::Down:
        return p.x == n.x ? straightV : (p.x < n.x ? cornerLeftBottom : cornerRightBottom);
    case Direction::Right:
        return p.y == n.y ? straightH : (p.y < n.y ? cornerRightTop : cornerRightBottom);
    }
    return straightV;
}

static int32_t startMarker(Direction direction)
{
    switch (direction) {
    case Direction::Up: return startUp;
    case Direction::Left: return startLeft;
    case Direction::Down: return startDown;
    case Direction::Right: return startRight;
    }
    return startUp;
}

void appendPathNode(Board* board, Direction direction)
{
    PathNode* node = new PathNode();
    node->x = board->cursorX;
    node->y = board->cursorY;
    node->next = nullptr;

    if (!board->path) {
        node->prev = nullptr;
        node->marker = startMarker(direction);
        board->path = node;
    } else {
        PathNode* last = board->path;
        while (last->next)
            last = last->next;
        last->next = node;
        node->prev = last;
        node->marker = markerFor(direction, *last, *node);
    }

    board->steps += 1;
    Cell& cell = board->columns[board->cursorX][board->cursorY];
    cell.step = board->steps;
    cell.onPath = true;
}

// One held direction: step back onto the last node, extend the path, or just
// move; a cell further back on the path refuses the move without a sound.
static void tryMove(Board* board, Direction direction, int32_t dx, int32_t dy)
{
    const int32_t tx = board->cursorX + dx;
    const int32_t ty = board->cursorY + dy;
    if (tx < 0 || ty < 0 || tx >= boardWidth(board) || ty >= boardHeight(board))
        return;

    const Cell& target = board->columns[tx][ty];
    if (target.onPath) {
        if (target.step != board->steps)
            return;
        removeLastPathNode(board);
    } else {
        if (board->pathActive)
            appendPathNode(board, direction);
        board->cursorX = tx;
        board->cursorY = ty;
    }
    board->moveDelay = repeatDelay;
    playSound(selectorSound, 0);
}

BoardInput handleBoardInput(Board* board)
{
    const bool watchedHeld =
        buttons.b || buttons.y || buttons.up || buttons.down || buttons.left || buttons.right;
    if (watchedHeld) {
        if (board->moveDelay > 0)
            board->moveDelay -= 1;
    } else {
        board->inputLatch = false;
        board->moveDelay = 0;
    }

    if (!board->inputLatch) {
        if (buttons.b) {
            if (!board->pathActive) {
                playSound(activateSound, 0);
                board->inputLatch = true;
                board->pathActive = true;
                board->cursorFrame = 1; // the path cursor's animation plays at once
            } else {
                // The cursor's own cell closes the path, marked as if it went on upwards.
                playSound(deactivateSound, 0);
                appendPathNode(board, Direction::Up);
                return BoardInput::Committed;
            }
        }
        if (buttons.y && board->pathActive) {
            playSound(deactivateSound, 0);
            const int32_t x = board->cursorX;
            const int32_t y = board->cursorY;
            clearPath(board);
            board->cursorX = x;
            board->cursorY = y;
            board->pathActive = false;
        }
        if (buttons.start) {
            board->inputLatch = true;
            return BoardInput::Paused;
        }
    }

    if (board->moveDelay != 0)
        return BoardInput::Nothing;

    // Each direction once, in this order, each seeing what the ones before it did.
    if (buttons.up)
        tryMove(board, Direction::Up, 0, -1);
    if (buttons.left)
        tryMove(board, Direction::Left, -1, 0);
    if (buttons.down)
        tryMove(board, Direction::Down, 0, 1);
    if (buttons.right)
        tryMove(board, Direction::Right, 1, 0);
    return BoardInput::Nothing;
}
