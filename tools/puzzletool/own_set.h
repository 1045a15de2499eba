#pragma once
// A board of one's own, as the designer and `puzzletool prove` take it: the
// inner rows on one line ('X' black, '.' white, '/' between rows), proven
// with the figures the set is measured by; and a set of one's own, made from
// puzzle text as `puzzletool build` makes the built-in one.
#include <string>
#include <vector>

#include "play/puzzle_record.h"
#include "difficulty.h"

// The inner rows of the largest board the game draws.
constexpr int maxInnerWidth = maxBoardWidth - 2;
constexpr int maxInnerHeight = maxBoardHeight - 2;

// Reads "XX..X/X..XX" into a record with its frame (score, record and solved
// 0). False, with one line in `why`, for a malformed or oversized board.
bool parseBoardLine(const std::string& line, PuzzleRecord& record, std::string& why);

// The record's inner rows as parseBoardLine reads them.
std::string boardLine(const PuzzleRecord& record);

// What proving one board tells: `problem` is empty for a board that is a
// puzzle and was proven (its figures then exact, `figures.path` one
// shortest solution); otherwise one line saying why not.
struct BoardProof {
    std::string problem;
    bool unsolvable = false; // proven to have no solution at all
    PuzzleFigures figures;
};

BoardProof proveBoard(const PuzzleRecord& record, long long maxNodes);

// A set of one's own from puzzle text: its blocks, numbered 1, 2, 3, ... in
// order and at most 200, take the first records, their pars proven; every
// record after them is `base`'s (the built-in set). Only the file's rules
// hold: sizes, frame, solvable, pars proven; the built-in set's design rules
// do not. False, with the messages, when a block breaks one.
bool buildOwnSet(const std::string& textName, const std::string& text, const PuzzleRecord* base,
                 std::vector<PuzzleRecord>& records, std::vector<std::string>& messages, long long maxNodes);

// The title a block carries: a comment line "# title: ..." right above its
// header. One entry per block parsePuzzleText reads, "" for none.
std::vector<std::string> blockTitles(const std::string& text);

// One block of a set's text: "# title: TITLE" (when there is one), then the
// block as parsePuzzleText reads it.
std::string formatOwnPuzzle(const PuzzleRecord& record, int number, int par, const std::string& title);
