#pragma once
// The held state of the console's 19 buttons, brought up to date once per frame.

// The console's button numbers, as its joystick delivers them; everything
// that goes by number (keys, pads, the replay script's names) reads these.
enum ConsoleButton : int {
    buttonUp, buttonUpLeft, buttonLeft, buttonDownLeft, buttonDown, buttonDownRight,
    buttonRight, buttonUpRight, buttonStart, buttonSelect, buttonL, buttonR,
    buttonA, buttonB, buttonX, buttonY, buttonVolumeUp, buttonVolumeDown, buttonClick,
};

constexpr int buttonCount = 19;
static_assert(buttonClick + 1 == buttonCount, "one number per button");

// One flag per button, in the order of their numbers.
struct Buttons {
    bool up = false;
    bool upLeft = false;
    bool left = false;
    bool downLeft = false;
    bool down = false;
    bool downRight = false;
    bool right = false;
    bool upRight = false;
    bool start = false;
    bool select = false;
    bool l = false;
    bool r = false;
    bool a = false;
    bool b = false;
    bool x = false;
    bool y = false;
    bool volumeUp = false;
    bool volumeDown = false;
    bool click = false;
};

extern Buttons buttons;

// How joystick events are read: false, the console's button numbers 0..18 from
// any joystick; true, desktop pads in the standard controller layout (see the
// README's controls). Chosen once at start-up.
extern bool joysticksArePads;

// The flag of console button number n (0..18), for code that goes by number.
bool& buttonFlag(Buttons& b, int n);

// A pad stick's hold on one direction, with hysteresis: past a third of the
// stick's travel toward it (`on`) the direction is held, within a quarter
// (`off`) it is let go, and in between it stays as it was, so a stick resting
// near the edge does not flicker. The desktop's and the browser's pads count
// the travel in their own units.
struct StickHysteresis {
    int on;
    int off;
};
inline bool stickHolds(bool held, int travel, StickHysteresis h)
{
    return travel > h.on ? true : (travel < h.off ? false : held);
}

// Queues console button n (0..18) going down or up, as the console's joystick
// delivers it: for the replay runner, the browser's touch pad and the tests.
void pushConsoleButton(int n, bool down);

// Drains SDL's event queue into `buttons`. Called only by endFrame. Keys and
// pads are queued so that every press is seen: each press has a frame of its
// own, and so does each release before another press; the console's joystick
// sets its flags at once. F11 and Alt+Return toggle full screen; the window's
// close button asks the game to end.
void pollButtons();
