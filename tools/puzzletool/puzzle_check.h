#pragma once
// What makes a puzzle record and a puzzle file valid.
#include <string>
#include <vector>

#include "collection/record_shape.h"
#include "play/puzzle_record.h"

constexpr int offeredPuzzleCount = 70;


// Every problem of a puzzle file, one line each, naming the record (numbered
// from 1 as the player sees it): the size, the shape of every record, and a
// solving path for every offered puzzle. `fileSize` is the size on disk;
// `records` holds the records that were read (all 200 when the size is right).
// `maxNodes` bounds each puzzle's search (0: no bound).
std::vector<std::string> checkPuzzleFile(long long fileSize, const std::vector<PuzzleRecord>& records,
                                         long long maxNodes);
