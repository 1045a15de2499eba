#pragma once
// Two images of "puzzles.dat" (the same puzzles, played on two machines) made
// one: what the browser's "Load progress from a file" and `puzzletool merge` do.
#include <cstddef>
#include <string>
#include <vector>

#include "play/puzzle_record.h"

// Why `bytes` is not a sane puzzle file: its size (exactly 200 records), and
// every record's shape (collection/record_shape.h), one line each naming the
// record from 1; empty when it is sane.
std::vector<std::string> progressFileProblems(const unsigned char* bytes, size_t size);

// Merges `other` into `mine`, record by record: solved in either stays
// solved, and RECORD and SCORE each take the better (the smaller non-zero)
// of the two, so nothing is ever lowered. Both must be sane and hold the
// same puzzles (the same board in every record); when they do not, `mine`
// is left as it was and the reasons are returned, one line each.
std::vector<std::string> mergeProgress(PuzzleRecord* mine, const PuzzleRecord* other);
