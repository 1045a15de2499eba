#pragma once
// The game from start-up to the hand-over to the console's menu program: what
// every front end runs (the desktop's launcher, the browser page, the replay
// runner). src/app is the program's entry, above the platform floor of
// src/shell (start-up, pacing, buttons, the window, the clock, quitting).

// Locks the player's progress, starts the system, plays, and hands over.
// `progressFile`: the puzzle file played and saved (a set of one's own);
// null: "puzzles.dat" in the working directory.
int gameMain(const char* progressFile = nullptr);

// A copy of the saved progress that the platform keeps elsewhere (the browser's
// storage) failed after the save itself had succeeded: told as a failed save,
// with its reason, and the menu's notice until a later save succeeds.
void reportProgressNotKept(const char* why);

// Whether the game is on its puzzle menu (no puzzle open): a front end's safe
// moment to hand over to a new build of itself.
bool gameOnMenu();
