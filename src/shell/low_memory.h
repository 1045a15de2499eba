#pragma once
// Memory that runs out (a low limit, a small machine) ends the game with one
// line on standard error and status 1, not with an abort.
void endGameOnLowMemory();
