#pragma once
// Reading and writing the 216800 bytes of a puzzle file.
#include "collection/puzzle_record.h"

// Reads up to 200 records from the file into `records`; returns how many whole
// records were read (0 when the file is missing or unreadable). Records past
// that count are left untouched.
int readPuzzleFile(const char* path, PuzzleRecord* records);

// Writes all 200 records so that the file at `path` is, at every moment, either
// its old contents or the new ones: a new file beside it is written, flushed to
// storage and renamed over it. On failure the old file is left as it was and
// the new one removed. Returns whether the new contents are in place.
bool writePuzzleFile(const char* path, const PuzzleRecord* records);
