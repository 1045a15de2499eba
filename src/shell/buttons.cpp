#include "shell/buttons.h"

#include <SDL.h>

#include <cstring>

#include "shell/buttons_for_tests.h"
#include "shell/desktop_window.h"
#include "shell/quit_request.h"

Buttons buttons;
bool joysticksArePads = false;

bool& buttonFlag(Buttons& b, int n)
{
    bool* flags[buttonCount] = {
        &b.up, &b.upLeft, &b.left, &b.downLeft, &b.down, &b.downRight, &b.right,
        &b.upRight, &b.start, &b.select, &b.l, &b.r, &b.a, &b.b, &b.x, &b.y,
        &b.volumeUp, &b.volumeDown, &b.click,
    };
    return *flags[n];
}

// On a desktop the keyboard drives the same flags as the console's buttons.
static int buttonForKey(SDLKey key)
{
    switch (key) {
    case SDLK_UP: case SDLK_KP8: return buttonUp;
    case SDLK_KP7: return buttonUpLeft;
    case SDLK_LEFT: case SDLK_KP4: return buttonLeft;
    case SDLK_KP1: return buttonDownLeft;
    case SDLK_DOWN: case SDLK_KP2: return buttonDown;
    case SDLK_KP3: return buttonDownRight;
    case SDLK_RIGHT: case SDLK_KP6: return buttonRight;
    case SDLK_KP9: return buttonUpRight;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_ESCAPE: return buttonStart;
    case SDLK_TAB: return buttonSelect;
    case SDLK_l: return buttonL;
    case SDLK_r: return buttonR;
    case SDLK_a: return buttonA;
    case SDLK_SPACE: case SDLK_b: case SDLK_LCTRL: return buttonB;
    case SDLK_x: case SDLK_q: return buttonX;
    case SDLK_y: return buttonY; // not Backspace: Y in the menu leaves the game
    case SDLK_EQUALS: case SDLK_KP_PLUS: return buttonVolumeUp;
    case SDLK_MINUS: case SDLK_KP_MINUS: return buttonVolumeDown;
    case SDLK_KP5: return buttonClick;
    default: return -1;
    }
}

// Window keys, which press no button.
static bool isFullScreenKey(const SDL_keysym& key)
{
    return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT));
}

// A desktop pad in the standard controller layout, by its button numbers: the
// bottom face button is B, the right one X, the left one Y, the top one A.
static int buttonForPadButton(int padButton)
{
    switch (padButton) {
    case 0: return buttonB;       // bottom face
    case 1: return buttonX;       // right face
    case 2: return buttonY;       // left face
    case 3: return buttonA;       // top face
    case 4: return buttonSelect;  // Back
    case 6: return buttonStart;   // Start
    case 9: return buttonL;       // left shoulder
    case 10: return buttonR;      // right shoulder
    case 11: return buttonUp;     // d-pad up
    case 12: return buttonDown;   // d-pad down
    case 13: return buttonLeft;   // d-pad left
    case 14: return buttonRight;  // d-pad right
    default: return -1;
    }
}

// SDL's axes run to 32767.
constexpr StickHysteresis padStick = {11000, 8000};

// A pad's direction is held while its d-pad or its left stick holds it.
struct PadDirections {
    bool dpad[buttonCount] = {};
    bool stick[buttonCount] = {};
    bool other[buttonCount] = {}; // its buttons that are not directions
};
static PadDirections pad;

// The desktop's keys and pads reach the flags through a queue, in order, so
// that a burst of taps is not lost between two frames: the game reads levels,
// and acts on a second press only after a frame that saw the button up (its
// latches and its repeat countdown). So within one poll a press waits for the
// next frame when a release came before it, and a release when the press it
// ends has not been seen yet. The console's joystick is not queued.
struct LevelChange {
    int button;
    bool down;
};
constexpr int queueLength = 64;
static LevelChange queued[queueLength];
static int queuedCount = 0;
static bool queuedLevel[buttonCount]; // where the queue leaves each flag

// Keys held now, so that a button with two keys stays held until both are up.
constexpr int heldKeyRoom = 16;
static SDLKey heldKeys[heldKeyRoom];
static int heldKeyCount = 0;

static void queueLevel(int n, bool down)
{
    if (queuedLevel[n] == down)
        return;
    queuedLevel[n] = down;
    if (queuedCount == queueLength) {
        // A flood no one can tap: the oldest change takes effect without its frame.
        buttonFlag(buttons, queued[0].button) = queued[0].down;
        std::memmove(queued, queued + 1, (queueLength - 1) * sizeof queued[0]);
        queuedCount -= 1;
    }
    queued[queuedCount++] = LevelChange{n, down};
}

static bool aKeyHolds(int n);

// The level the desktop's controls give button n.
static void desktopButtonChanged(int n)
{
    if (n >= 0 && n < buttonCount)
        queueLevel(n, aKeyHolds(n) || pad.dpad[n] || pad.stick[n] || pad.other[n]);
}

// As many queued changes as one frame can show without hiding a press.
static void applyQueuedChanges()
{
    bool pressed[buttonCount] = {};
    bool released = false;
    int taken = 0;
    for (; taken < queuedCount; ++taken) {
        const LevelChange change = queued[taken];
        bool& flag = buttonFlag(buttons, change.button);
        if (change.down) {
            if (released)
                break;
            pressed[change.button] = !flag;
        } else {
            if (pressed[change.button])
                break;
            released = released || flag;
        }
        flag = change.down;
    }
    std::memmove(queued, queued + taken, (queuedCount - taken) * sizeof queued[0]);
    queuedCount -= taken;
}

static void setButton(int n, bool held)
{
    if (n >= 0 && n < buttonCount)
        buttonFlag(buttons, n) = held;
}

static bool isDirection(int n)
{
    return n == buttonUp || n == buttonLeft || n == buttonDown || n == buttonRight;
}

static void setPadDirection(bool (&source)[buttonCount], int n, bool held)
{
    if (source[n] == held)
        return;
    source[n] = held;
    desktopButtonChanged(n);
}

static void padButton(int padButtonNumber, bool down)
{
    const int n = buttonForPadButton(padButtonNumber);
    if (n < 0)
        return;
    setPadDirection(isDirection(n) ? pad.dpad : pad.other, n, down);
}

static void padAxis(int axis, int value)
{
    if (axis > 1)
        return;
    const int less = axis == 0 ? buttonLeft : buttonUp;
    const int more = axis == 0 ? buttonRight : buttonDown;
    const int directions[2] = {less, more};
    for (int n : directions) {
        const int travel = n == less ? -value : value;
        setPadDirection(pad.stick, n, stickHolds(pad.stick[n], travel, padStick));
    }
}

static bool aKeyHolds(int n)
{
    for (int i = 0; i < heldKeyCount; ++i)
        if (buttonForKey(heldKeys[i]) == n)
            return true;
    return false;
}

static void keyButton(SDLKey key, bool down)
{
    const int n = buttonForKey(key);
    if (n < 0)
        return;
    int i = 0;
    while (i < heldKeyCount && heldKeys[i] != key)
        ++i;
    if (i < heldKeyCount && !down)
        heldKeys[i] = heldKeys[--heldKeyCount];
    else if (i == heldKeyCount && down && heldKeyCount < heldKeyRoom)
        heldKeys[heldKeyCount++] = key;
    desktopButtonChanged(n);
}

void pollButtons()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            const bool down = event.type == SDL_JOYBUTTONDOWN;
            if (joysticksArePads)
                padButton(event.jbutton.button, down);
            else
                setButton(event.jbutton.button, down); // the console's own numbers
            break;
        }
        case SDL_JOYAXISMOTION:
            if (joysticksArePads)
                padAxis(event.jaxis.axis, event.jaxis.value);
            break;
        case SDL_KEYDOWN:
            if (isFullScreenKey(event.key.keysym))
                toggleFullScreen();
            else
                keyButton(event.key.keysym.sym, true);
            break;
        case SDL_KEYUP:
            if (!isFullScreenKey(event.key.keysym))
                keyButton(event.key.keysym.sym, false);
            break;
        case SDL_QUIT: requestQuit(); break;
        default: break;
        }
    }
    applyQueuedChanges();
}

void letGoOfDesktopControls()
{
    queuedCount = 0;
    heldKeyCount = 0;
    pad = PadDirections{};
    for (bool& level : queuedLevel)
        level = false;
}

void pushConsoleButton(int n, bool down)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event); // the browser's SDL has no SDL_memset
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(n);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}
