#pragma once
// The human-readable puzzle text of content/puzzles.txt: one block per
// puzzle, a header line `puzzle N par P` and the board's rows below it, one
// character per cell: '+' frame, 'X' black, '.' white. Lines starting with
// '#' are comments; a blank line ends a block.
#include <string>
#include <vector>

#include "board_rules.h"
#include "play/puzzle_record.h"

struct TextPuzzle {
    int number = 0;      // as written in the header
    int par = 0;         // as written in the header
    int line = 0;        // line of the header, from 1
    PuzzleRecord record; // width, height and cells; everything else 0
    std::string purpose; // the block's purpose line ("teaches: gap in a row"), or empty
    int purposeLine = 0;
};

// Whether `line` is a purpose line: "teaches:", "varies:", "exam:" or "finale:"
// and what follows; it stands between a block's header and its board.
bool isPurposeLine(const std::string& line);

struct TextProblem {
    int line;            // from 1
    std::string message;
};

// Reads every block of `text`. Problems are appended with their line; blocks
// with a problem are left out of the result.
std::vector<TextPuzzle> parsePuzzleText(const std::string& text, std::vector<TextProblem>& problems);

// The text character of a cell value ('?' for a value that is no cell).
char cellCharacter(int32_t value);

// The board's rows, one text line each.
std::string formatBoard(const PuzzleRecord& record);

// A whole block: header and board, as parsePuzzleText reads it.
std::string formatPuzzle(const PuzzleRecord& record, int number, int par, const std::string& purpose = "");

// The board with a path drawn on it: each cell three characters wide, the
// cells of the path showing their step number.
std::string formatPathOnBoard(const PuzzleRecord& record, const std::vector<GridPoint>& path);
