// pollButtons: joystick events of the console's numbers 0..18, the desktop
// keyboard and the window's close button, all turned into the 19 held flags.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "shell/buttons.h"
#include "test_screen.h"

namespace {

using Flag = bool Buttons::*;

// The console's button numbers, in order.
const Flag flagOfNumber[buttonCount] = {
    &Buttons::up,     &Buttons::upLeft, &Buttons::left,     &Buttons::downLeft,   &Buttons::down,
    &Buttons::downRight, &Buttons::right, &Buttons::upRight, &Buttons::start,     &Buttons::select,
    &Buttons::l,      &Buttons::r,      &Buttons::a,        &Buttons::b,          &Buttons::x,
    &Buttons::y,      &Buttons::volumeUp, &Buttons::volumeDown, &Buttons::click,
};

// The numbers of every held flag.
std::vector<int> held()
{
    std::vector<int> numbers;
    for (int n = 0; n < buttonCount; ++n)
        if (buttons.*flagOfNumber[n])
            numbers.push_back(n);
    return numbers;
}

void pushJoystick(int which, int number, bool down)
{
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = static_cast<Uint8>(which);
    event.jbutton.button = static_cast<Uint8>(number);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void pushKey(SDLKey key, bool down)
{
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

void pushOfType(Uint8 type)
{
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = type;
    SDL_PushEvent(&event);
}

bool queueIsEmpty()
{
    return SDL_PollEvent(nullptr) == 0;
}

class Poll : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestScreen();
        releaseAllButtons();
    }
    void TearDown() override { releaseAllButtons(); }
};

TEST_F(Poll, EachButtonNumberHoldsAndReleasesItsOwnFlagOnly)
{
    for (int n = 0; n < buttonCount; ++n) {
        EXPECT_EQ(&buttonFlag(buttons, n), &(buttons.*flagOfNumber[n])) << n;
        pushButton(n, true);
        EXPECT_TRUE(held().empty()) << "read before polling: " << n;
        pollButtons();
        EXPECT_EQ(held(), std::vector<int>{n});
        pollButtons(); // a level: no event, no change
        EXPECT_EQ(held(), std::vector<int>{n});
        pushButton(n, false);
        pollButtons();
        EXPECT_TRUE(held().empty()) << n;
    }
}

TEST_F(Poll, TheLastEventOfAFrameDecides)
{
    pushButton(13, true);
    pushButton(13, false); // pressed and released between two frame ends: never seen
    pushButton(15, true);
    pollButtons();
    EXPECT_EQ(held(), std::vector<int>{15});

    pushButton(15, false); // released and pressed again: still held
    pushButton(15, true);
    pushButton(4, true);
    pushButton(4, true); // a repeated press changes nothing
    pollButtons();
    EXPECT_EQ(held(), (std::vector<int>{4, 15}));
    EXPECT_TRUE(queueIsEmpty());
}

TEST_F(Poll, NumbersAbove18AndOtherEventsAreDrainedWithoutEffect)
{
    pushButton(8, true);
    pollButtons();
    for (int n : {19, 20, 100, 255}) {
        pushButton(n, true);
        pushButton(n, false);
    }
    pushOfType(SDL_USEREVENT);
    pushOfType(SDL_MOUSEMOTION);
    pushOfType(SDL_MOUSEBUTTONDOWN);
    pushOfType(SDL_ACTIVEEVENT);
    pushKey(SDLK_q, true);
    pushKey(SDLK_RCTRL, true);
    pollButtons();
    EXPECT_EQ(held(), std::vector<int>{8});
    EXPECT_TRUE(queueIsEmpty());
}

TEST_F(Poll, TheJoystickIndexIsNotLookedAt)
{
    pushJoystick(3, 6, true);
    pollButtons();
    EXPECT_EQ(held(), std::vector<int>{6});
    pushJoystick(1, 6, false);
    pollButtons();
    EXPECT_TRUE(held().empty());
}

TEST_F(Poll, ClosingTheWindowHoldsX)
{
    pushOfType(SDL_QUIT);
    EXPECT_FALSE(buttons.x);
    pollButtons();
    EXPECT_EQ(held(), std::vector<int>{14});
    pollButtons();
    EXPECT_TRUE(buttons.x);
}

struct Key {
    SDLKey key;
    int button; // -1: no button
};

// SDL's name of a key as letters, digits and '_': "[5]" becomes "keypad_5".
std::string keyName(SDLKey key)
{
    std::string name;
    for (char c : std::string(SDL_GetKeyName(key))) {
        switch (c) {
        case '[': name += "keypad_"; break;
        case ']': break;
        case '+': name += "plus"; break;
        case '-': name += "minus"; break;
        case '=': name += "equals"; break;
        default: name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
    }
    return name;
}

void PrintTo(const Key& k, std::ostream* out)
{
    *out << SDL_GetKeyName(k.key) << " -> " << k.button;
}

class Keyboard : public Poll, public ::testing::WithParamInterface<Key> {};

TEST_P(Keyboard, AKeyHoldsItsButtonUntilReleased)
{
    const Key& k = GetParam();
    const std::vector<int> expected = k.button < 0 ? std::vector<int>{} : std::vector<int>{k.button};
    pushKey(k.key, true);
    EXPECT_TRUE(held().empty()) << "read before polling";
    pollButtons();
    EXPECT_EQ(held(), expected) << SDL_GetKeyName(k.key);
    pushKey(k.key, false);
    pollButtons();
    EXPECT_TRUE(held().empty()) << SDL_GetKeyName(k.key);
    EXPECT_TRUE(queueIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, Keyboard,
    ::testing::Values(Key{SDLK_UP, 0}, Key{SDLK_KP8, 0}, Key{SDLK_KP7, 1}, Key{SDLK_LEFT, 2}, Key{SDLK_KP4, 2},
                      Key{SDLK_KP1, 3}, Key{SDLK_DOWN, 4}, Key{SDLK_KP2, 4}, Key{SDLK_KP3, 5},
                      Key{SDLK_RIGHT, 6}, Key{SDLK_KP6, 6}, Key{SDLK_KP9, 7}, Key{SDLK_RETURN, 8},
                      Key{SDLK_KP_ENTER, 8}, Key{SDLK_TAB, 9}, Key{SDLK_l, 10}, Key{SDLK_r, 11},
                      Key{SDLK_a, 12}, Key{SDLK_SPACE, 13}, Key{SDLK_b, 13}, Key{SDLK_LCTRL, 13},
                      Key{SDLK_x, 14}, Key{SDLK_ESCAPE, 14}, Key{SDLK_y, 15}, Key{SDLK_BACKSPACE, 15},
                      Key{SDLK_EQUALS, 16}, Key{SDLK_KP_PLUS, 16}, Key{SDLK_MINUS, 17},
                      Key{SDLK_KP_MINUS, 17}, Key{SDLK_KP5, 18}, Key{SDLK_q, -1}, Key{SDLK_RCTRL, -1},
                      Key{SDLK_KP0, -1}, Key{SDLK_F1, -1}),
    [](const ::testing::TestParamInfo<Key>& info) { return keyName(info.param.key); });

TEST_F(Poll, KeyboardAndJoystickDriveTheSameFlag)
{
    pushKey(SDLK_SPACE, true);
    pollButtons();
    pushButton(13, false);
    pollButtons();
    EXPECT_FALSE(buttons.b);
}

} // namespace
