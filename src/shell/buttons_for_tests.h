#pragma once
// What only the tests ask of the button reader (buttons.cpp); the game never
// needs it, so it stays out of buttons.h.

// Forgets every key and pad control held and every change still queued, as if
// all were up; the flags are left to the next poll.
void letGoOfDesktopControls();
