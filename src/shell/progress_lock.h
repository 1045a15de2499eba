#pragma once
// One game at a time on one player's progress.

// Takes an advisory lock on the folder that holds the progress file named
// `fileName` (the folder its links lead to). When another game holds it, says
// so in one line on standard error and exits with status 1; call it before a
// window opens. The lock lasts until the process ends or is replaced.
void lockProgressFolder(const char* fileName);
