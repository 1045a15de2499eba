#pragma once
// The puzzle set from its text: every block read, checked and proved, the
// par of each computed by the exact solver.
#include <string>
#include <vector>

#include "play/puzzle_record.h"

// Builds the 200 records from `text` (read from `textName`, which the
// messages name with the line). On success `records` holds the set: cells
// from the text, `record` = the proven par, everything else 0. Returns false,
// with at least one message, when anything is wrong. `maxNodes` bounds each
// puzzle's proof (0: no bound). With `base` (a set of one's own), the text
// may hold fewer blocks than 200, and the records after them are base's.
bool buildPuzzleSet(const std::string& textName, const std::string& text, std::vector<PuzzleRecord>& records,
                    std::vector<std::string>& messages, long long maxNodes, const PuzzleRecord* base = nullptr);
