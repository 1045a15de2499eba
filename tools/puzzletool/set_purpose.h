#pragma once
// The written purpose of each offered place, one line in the puzzle's block
// ("teaches: gap in a row", "varies: larger colour -- now in two rows",
// "exam: gap in a row, larger colour", "finale: ..."), and the check that
// the puzzle needs exactly what its line says.
#include <string>
#include <vector>

#include "difficulty.h"
#include "set_rules.h"

enum class PurposeKind { teaches, varies, exam, finale };

struct Purpose {
    PurposeKind kind = PurposeKind::varies;
    unsigned named = 0; // the ideas named; 0: "the move"
    std::string note;   // what follows " -- ", for the reader
};

// Reads a purpose line; false with `why` when it is not one.
bool parsePurpose(const std::string& line, Purpose& out, std::string& why);

// The problems of the offered puzzles against their purpose lines (one a
// puzzle, in play order; an empty line is a missing one).
std::vector<SetProblem> checkPurposes(const std::vector<PuzzleFigures>& offered,
                                      const std::vector<std::string>& purposes);
