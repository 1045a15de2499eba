#pragma once
// One game at a time on one player's progress.

// Takes an advisory lock on `folder`, the one that holds the player's progress
// file (the game passes the folder its links lead to). When another game holds
// it, says so in one line on standard error and exits with status 1; call it
// before a window opens. The lock lasts until the process ends or is replaced.
void lockProgressFolder(const char* folder);
