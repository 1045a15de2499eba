#pragma once
// The X display going away under the game (its server ended, the session
// closed). Xlib's own handler ends the process from inside whatever SDL call
// met the error, and that exit unloads the libraries while the mixer's thread
// still plays through them: a crash instead of a last line.

// Where SDL talks to an X display, hands Xlib's fatal I/O error to the game,
// which says so in one line, keeps what must be kept and ends with status 1.
void watchForLostDisplay();
