#pragma once
// Reading and writing the 216800 bytes of a puzzle file.
#include <sys/types.h>

#include "collection/puzzle_record.h"

// Reads up to 200 records from the file into `records`; returns how many whole
// records were read (0 when the file is missing or unreadable). When the file
// ends inside a record, that record holds the part that was read; it and every
// later one are the caller's to fill.
int readPuzzleFile(const char* path, PuzzleRecord* records);

// Writes all 200 records so that the file at `path` is, at every moment, either
// its old contents or the new ones: a new file beside it is written, flushed to
// storage and renamed over it. On failure the old file is left as it was and
// the new one removed. Returns whether the new contents are in place.
bool writePuzzleFile(const char* path, const PuzzleRecord* records);

// The system calls a save goes through. The game keeps the real ones; the
// reliability tests make them fail one by one, which no real card does on cue.
struct PuzzleFileSeam {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};

extern PuzzleFileSeam puzzleFileSeam;
