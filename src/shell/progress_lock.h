#pragma once
// One game at a time on one player's progress.
#include <sys/types.h>

// Takes an advisory lock on `folder`, the one that holds the player's progress
// file (the game passes the folder its links lead to). Where the system has no
// such lock for it, a lock file in it ("puzzles.dat.lock") guards instead: it
// names this game by its process number, the time the process started and the
// boot it started in, which a later process given the same number cannot
// match. When a live game holds either, says so in one line on standard error
// and exits with status 1; a lock file whose game is gone is taken over, in
// one step that two games cannot both win, and one line says so. When neither
// guard can be had, says so in one line and goes on unguarded. Call it before
// a window opens. The lock lasts until the process ends or is replaced.
void lockProgressFolder(const char* folder);

// Removes the lock file, if this game holds one; before the process is
// replaced (it keeps its number then) and at exit, from whatever folder.
void releaseProgressLock();

// flock itself; the tests make it fail as a file system without locks does.
extern int (*progressFlock)(int fd, int operation);

// The calls the lock file is made, read, taken over and removed with. The game
// keeps the real ones; the tests slow each in turn, so that two games meet
// between any two steps.
struct ProgressLockSeam {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*link)(const char* from, const char* to);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};
extern ProgressLockSeam progressLockSeam;
