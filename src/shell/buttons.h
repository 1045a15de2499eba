#pragma once
// The held state of the console's 19 buttons, brought up to date once per frame.

struct Buttons {
    bool up = false;         // 0
    bool upLeft = false;     // 1
    bool left = false;       // 2
    bool downLeft = false;   // 3
    bool down = false;       // 4
    bool downRight = false;  // 5
    bool right = false;      // 6
    bool upRight = false;    // 7
    bool start = false;      // 8
    bool select = false;     // 9
    bool l = false;          // 10
    bool r = false;          // 11
    bool a = false;          // 12
    bool b = false;          // 13
    bool x = false;          // 14
    bool y = false;          // 15
    bool volumeUp = false;   // 16
    bool volumeDown = false; // 17
    bool click = false;      // 18
};

constexpr int buttonCount = 19;

extern Buttons buttons;

// How joystick events are read: false, the console's button numbers 0..18 from
// any joystick; true, desktop pads in the standard controller layout (see the
// README's controls). Chosen once at start-up.
extern bool joysticksArePads;

// The flag of console button number n (0..18), for code that goes by number.
bool& buttonFlag(Buttons& b, int n);

// Queues console button n (0..18) going down or up, as the console's joystick
// delivers it: for the replay runner, the browser's touch pad and the tests.
void pushConsoleButton(int n, bool down);

// Drains SDL's event queue into `buttons`. Called only by endFrame. Keys and
// pads are queued so that every press is seen: each press has a frame of its
// own, and so does each release before another press; the console's joystick
// sets its flags at once. F11 and Alt+Return toggle full screen; the window's
// close button asks the game to end.
void pollButtons();

// Forgets every key and pad control held and every change still queued, as if
// all were up; the flags are left to the next poll. For the tests.
void letGoOfDesktopControls();
