#pragma once
// Ground for the play screen tests: boards from pictures of characters, paths
// laid straight onto a board, fonts whose glyphs can be read back off the
// screen, the name of whatever fixture image shows at a point, frame recording
// and whole frames driven with held buttons.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "play/puzzle_record.h"
#include "play/board.h"
#include "play/play_screen.h"

// Fixture assets once per process, with readable fonts in font1 and font2.
void setUpPlayFixtures();

// A record drawn row by row: '#' frame, 'B' black, 'W' white, '.' cleared.
PuzzleRecord makeRecord(const std::vector<const char*>& rows);

// The path as committed: a node on every cell in order (they must share
// sides), the cursor on the last one, pathActive set.
using CellList = std::vector<std::pair<int, int>>;
void layPath(Board* board, const CellList& cells);

// The fixture image whose colour a pixel has: "W3" for whiteTileImages[3],
// "B11", "G8" (grey tiles), "M4" (markers), "S2" (idle cursor), "P1" (path
// cursor), "Q" (dialog), or "?".
std::string imageAt(SDL_Surface* surface, int x, int y);
std::string cellImage(const Board* board, int x, int y);

// The text drawn in a font along screen row y, gaps of a glyph read as spaces.
std::string readText(SDL_Surface* font, int y);
// The same, for text that must be centred on (x, y): its glyph cells must
// begin and end exactly there, or the text comes back marked as misplaced.
std::string readTextAt(SDL_Surface* font, int x, int y);

// What a frame showed: the names of the images on the cells asked for, and
// the step counter. A cell whose corners show another image than its centre
// reads "misplaced" and the centre's name.
struct Frame {
    std::vector<std::string> cells;
    std::string counter;
};
// Runs `run` and returns every frame ended meanwhile.
std::vector<Frame> recordFrames(const Board* board, const CellList& cells, const std::function<void()>& run);

// One frame of the main loop with exactly these buttons held (console
// numbers): canvas onto the screen, playStep, endFrame. Returns playStep's result.
PlayOutcome playFrame(Board* board, const std::vector<int>& held);
// How many frames the last playFrame call ended in all (1 unless it ran an animation).
int lastFrameCount();

namespace button {
constexpr int up = 0, left = 2, down = 4, right = 6, start = 8, b = 13, y = 15;
}
