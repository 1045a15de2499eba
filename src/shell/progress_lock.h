#pragma once
// One game at a time on one player's progress.

// Takes an advisory lock on `folder`, the one that holds the player's progress
// file (the game passes the folder its links lead to). Where the system has no
// such lock for it, a lock file in it ("puzzles.dat.lock", holding the game's
// process number) guards instead. When another game holds either,
// says so in one line on standard error and exits with status 1; when neither
// can be had, says so in one line and goes on unguarded. Call it before a
// window opens. The lock lasts until the process ends or is replaced.
void lockProgressFolder(const char* folder);

// Removes the lock file, if this game holds one; before the process is
// replaced (it keeps its number then) and at exit.
void releaseProgressLock();

// flock itself; the tests make it fail as a file system without locks does.
extern int (*progressFlock)(int fd, int operation);
