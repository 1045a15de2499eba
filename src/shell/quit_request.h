#pragma once
// Ending the game from outside it: the window's close button, SIGTERM and SIGINT
// (a desktop logging out, Ctrl+C). The request is only noted where it arrives;
// the game ends at the next frame end at which no save is due, so a save that
// has begun always finishes and the one the "-SAVING-" frame announces is made.

// Clears any request and routes SIGTERM and SIGINT to requestQuit; a SIGINT
// that was ignored stays ignored. Called by initSystem.
void watchForQuitRequests();
void requestQuit();
bool quitRequested();

// Closes audio and fonts, flushes the file systems and ends the process with status 0.
[[noreturn]] void endGameNow();
