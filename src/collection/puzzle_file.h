#pragma once
// Reading and writing the 216800 bytes of a puzzle file.
#include <sys/types.h>

#include <string>

#include "play/puzzle_record.h"

// Reads up to 200 records from the file into `records`. Returns how many whole
// records were read when the file is missing (0) or could be read to its end
// (a short file gives fewer than 200); when the file ends inside a record, that
// record holds the part that was read, and it and every later one are the
// caller's to fill. Returns -1 when the file is there but cannot be read whole
// (no permission, a read error, not a regular file), with the reason in `why`.
// Opening never blocks, whatever the name stands for.
int readPuzzleFile(const char* path, PuzzleRecord* records, std::string* why = nullptr);

// Writes all 200 records so that the file at `path` is, at every moment, either
// its old contents or the new ones: a fresh file of our own beside it is
// written, flushed to storage and renamed over it. When `path` is a symbolic
// link, the file it leads to is the one replaced, beside itself, and the link
// stays. Whatever else lies beside it is never written through; leftovers of
// earlier interrupted saves are removed. On failure the old file is left as it
// was and the new one removed. The new file takes the old one's mode, and its
// owner and group where this process may set them. A file longer than 200
// records is not written at all: what lies past them is not the game's to cut.
// Returns whether the new contents are in place; when not, `why` says why.
bool writePuzzleFile(const char* path, const PuzzleRecord* records, std::string* why = nullptr);

// The folder that holds the file a save of `path` replaces (where its links
// lead); where they lead to no regular file, which is never saved, the folder of
// `path` itself.
std::string puzzleFileFolder(const char* path);

// The system calls loading and saving go through. The game keeps the real ones;
// the reliability tests make them fail one by one, which no real card does on cue.
struct PuzzleFileSeam {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* bytes, size_t size);
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};

extern PuzzleFileSeam puzzleFileSeam;
