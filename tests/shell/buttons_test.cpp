// pollButtons: joystick events of the console's numbers 0..18, the desktop
// keyboard and the window's close button, all turned into the 19 held flags.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "key_events.h"
#include "shell/buttons.h"
#include "shell/quit_request.h"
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
    // Goes through the numbers upwards, so the result is sorted whatever the order of the presses,
    // and expected lists must be written in ascending order.
    for (int n = 0; n < buttonCount; ++n)
        if (buttons.*flagOfNumber[n])
            numbers.push_back(n);
    return numbers;
}

// The index and the number are narrowed to 8 bits, so both must lie in 0..255.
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

// Everything but the type is zero, which is enough for events that are to be ignored and for
// SDL_QUIT, which carries no data.
void pushOfType(Uint8 type)
{
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = type;
    SDL_PushEvent(&event);
}

bool queueIsEmpty()
{
    // With a null pointer SDL only reports whether an event is waiting and leaves it in the queue,
    // so this check does not disturb what it looks at.
    return SDL_PollEvent(nullptr) == 0;
}

// The held flags are one global that the tests share, so they are released before and after each
// test; a button left down would otherwise show up in the next one.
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
        // Compares addresses, not values: with the flags released, any wrong flag would have the
        // same value.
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
    // The inner parentheses keep the macro from splitting the list at its comma. Button 15 was
    // pressed first, but held() gives 4 before it.
    EXPECT_EQ(held(), (std::vector<int>{4, 15}));
    EXPECT_TRUE(queueIsEmpty());
}

// Button 8 is held beforehand, so the test also shows that ignored events do not let go of
// anything. 19 is the first number past the flags and 255 the largest an event can carry. The two
// keys at the end have no button in the keyboard table below.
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
    pushKey(SDLK_w, true);
    pushKey(SDLK_RCTRL, true);
    pollButtons();
    EXPECT_EQ(held(), std::vector<int>{8});
    EXPECT_TRUE(queueIsEmpty());
}

// Pressed on joystick 3 and released on joystick 1: the release counts all the same, because the
// flag goes by the button's number alone. This is with joysticksArePads off.
TEST_F(Poll, TheJoystickIndexIsNotLookedAt)
{
    pushJoystick(3, 6, true);
    pollButtons();
    EXPECT_EQ(held(), std::vector<int>{6});
    pushJoystick(1, 6, false);
    pollButtons();
    EXPECT_TRUE(held().empty());
}

TEST_F(Poll, ClosingTheWindowAsksTheGameToEndAndHoldsNoButton)
{
    // Called at both ends: here so that a request from elsewhere cannot satisfy the test, and at
    // the end so that this one does not reach later tests.
    watchForQuitRequests();
    pushOfType(SDL_QUIT);
    EXPECT_FALSE(quitRequested());
    pollButtons();
    EXPECT_TRUE(quitRequested());
    EXPECT_TRUE(held().empty());
    watchForQuitRequests();
    EXPECT_FALSE(quitRequested());
}

// Keys between polls, and the buttons held after each poll: every press has a
// frame of its own, and so has every release that comes before another press.
struct KeyEvent {
    SDLKey key;
    bool down;
};
// The space bar holds button 13, which is why 13 runs through the expected lists below.
constexpr KeyEvent spaceDown{SDLK_SPACE, true}, spaceUp{SDLK_SPACE, false};

struct Burst {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must differ from row to row.
    const char* name;
    std::vector<std::vector<KeyEvent>> polls; // the events before each poll; later polls have none
    std::vector<std::vector<int>> held;       // after each poll
};

// GoogleTest finds this by the argument's type and prints the name when a row fails, in place of
// the raw bytes of the struct.
void PrintTo(const Burst& b, std::ostream* out)
{
    *out << b.name;
}

class KeyBurst : public Poll, public ::testing::WithParamInterface<Burst> {};

TEST_P(KeyBurst, GivesEveryPressAndReleaseItsFrameInOrder)
{
    const Burst& b = GetParam();
    // Runs for as many polls as there are expected results. A row therefore needs at least as many
    // entries in held as in polls, or its last events would not be sent.
    for (size_t poll = 0; poll < b.held.size(); ++poll) {
        if (poll < b.polls.size())
            for (const KeyEvent& e : b.polls[poll])
                pushKey(e.key, e.down);
        pollButtons();
        EXPECT_EQ(held(), b.held[poll]) << "after poll " << poll + 1;
    }
    // Events that had to wait for a later poll must all have been taken by now.
    EXPECT_TRUE(queueIsEmpty());
}

const std::vector<int> none, b13{13}, y15{15}, right6{6}, down4{4};

// In these lists a poll ends before the release of a key pressed in that same poll, and before a
// press that follows a release; what is left waits for the next poll. Three taps thus spread over
// six polls: 13, none, 13, none, 13, none. The release of a key held since an earlier poll does
// not wait, so pressing Y while letting go of space goes straight from 13 to 15.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyBurst,
    ::testing::Values(
        Burst{"tap", {{spaceDown, spaceUp}}, {b13, none, none}},
        Burst{"tap_then_press_again_in_the_same_frame", {{spaceDown, spaceUp, spaceDown}}, {b13, none, b13, b13}},
        Burst{"tap_then_press_in_the_next_frame", {{spaceDown, spaceUp}, {spaceDown}}, {b13, none, b13, b13}},
        Burst{"tap_then_tap_in_the_next_frame", {{spaceDown, spaceUp}, {spaceDown, spaceUp}}, {b13, none, b13, none}},
        Burst{"press_then_release_in_the_next_frame", {{spaceDown}, {spaceUp}}, {b13, none, none}},
        Burst{"held_key_released_and_pressed_again", {{spaceDown}, {spaceUp, spaceDown}}, {b13, none, b13, b13}},
        Burst{"three_taps_in_one_frame",
              {{spaceDown, spaceUp, spaceDown, spaceUp, spaceDown, spaceUp}},
              {b13, none, b13, none, b13, none, none}},
        Burst{"taps_of_two_keys_in_one_frame_in_their_order",
              {{{SDLK_RIGHT, true}, {SDLK_RIGHT, false}, {SDLK_DOWN, true}, {SDLK_DOWN, false}}},
              {right6, none, down4, none}},
        Burst{"two_keys_pressed_together_are_held_together",
              {{spaceDown, {SDLK_y, true}, spaceUp, {SDLK_y, false}}}, {{13, 15}, none, none}},
        Burst{"a_key_pressed_while_another_is_let_go_goes_on_at_once",
              {{spaceDown}, {{SDLK_y, true}, spaceUp}}, {b13, y15, y15}},
        Burst{"a_button_of_two_keys_is_held_until_both_are_up",
              {{spaceDown}, {{SDLK_b, true}, spaceUp}, {{SDLK_b, false}}}, {b13, b13, none, none}},
        Burst{"a_repeated_press_of_a_held_key_changes_nothing", {{spaceDown, spaceDown}, {spaceUp}}, {b13, none}}),
    [](const ::testing::TestParamInfo<Burst>& info) { return std::string(info.param.name); });

// The tap of Y is stretched to a frame of its own, but the joystick's press and release of 13
// between the same two polls still cancel out: 13 shows neither with Y nor in the poll that lets Y
// go.
TEST_F(Poll, JoystickTapsKeepTheConsolesRuleWhileAKeyTapIsHeld)
{
    pushKey(SDLK_y, true);
    pushKey(SDLK_y, false);
    pushButton(13, true);
    pushButton(13, false);
    pollButtons();
    EXPECT_EQ(held(), std::vector<int>{15});
    pollButtons();
    EXPECT_TRUE(held().empty());
}

// Return without Alt holds button 8, as the keyboard table below has it, so here the modifier
// alone makes the difference. The event is filled in by hand because pushKey is given only a key
// and a direction.
TEST_F(Poll, FullScreenKeysPressNoButton)
{
    for (SDLMod alt : {KMOD_LALT, KMOD_RALT}) {
        SDL_Event event;
        SDL_memset(&event, 0, sizeof event);
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.mod = alt;
        SDL_PushEvent(&event);
        pushKey(SDLK_F11, true);
        pollButtons();
        EXPECT_TRUE(held().empty());
        // The same event is sent again with its type changed, so the release carries Alt as well.
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
        pushKey(SDLK_F11, false);
        pollButtons();
        EXPECT_TRUE(held().empty());
    }
}

// A desktop pad in the standard controller layout: its button numbers, and what they hold.
struct PadButton {
    int padButton;
    int button; // -1: none
};

// joysticksArePads is global and decides how a joystick's numbers are read: button 0 holds flag 0
// without it and flag 13 with it. It must be off again afterwards, or the tests that use the
// console's numbers would fail.
class Pad : public Poll, public ::testing::WithParamInterface<PadButton> {
protected:
    void SetUp() override
    {
        Poll::SetUp();
        joysticksArePads = true;
    }
    void TearDown() override
    {
        joysticksArePads = false;
        Poll::TearDown();
    }
};

TEST_P(Pad, AButtonHoldsItsFlagOnEveryPad)
{
    const PadButton& p = GetParam();
    const std::vector<int> expected = p.button < 0 ? std::vector<int>{} : std::vector<int>{p.button};
    for (int which : {0, 1, 3}) {
        pushJoystick(which, p.padButton, true);
        pollButtons();
        EXPECT_EQ(held(), expected) << "pad " << which << " button " << p.padButton;
        pushJoystick(which, p.padButton, false);
        pollButtons();
        EXPECT_TRUE(held().empty());
    }
}

// The numbers 11 to 14 are the d-pad, up, down, left and right, and arrive at flags 0, 4, 2 and 6.
// Numbers 15 and 20 lie past the layout's used buttons and must hold nothing, like the -1 rows
// among the lower ones.
INSTANTIATE_TEST_SUITE_P(
    StandardLayout, Pad,
    ::testing::Values(PadButton{0, 13}, PadButton{1, 14}, PadButton{2, 15}, PadButton{3, 12},
                      PadButton{4, 9}, PadButton{5, -1}, PadButton{6, 8}, PadButton{7, -1},
                      PadButton{8, -1}, PadButton{9, 10}, PadButton{10, 11}, PadButton{11, 0},
                      PadButton{12, 4}, PadButton{13, 2}, PadButton{14, 6}, PadButton{15, -1},
                      PadButton{20, -1}),
    [](const ::testing::TestParamInfo<PadButton>& info) { return "pad_button_" + std::to_string(info.param.padButton); });

void pushAxis(int which, int axis, int value)
{
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.which = static_cast<Uint8>(which);
    event.jaxis.axis = static_cast<Uint8>(axis);
    // The value must fit 16 signed bits, -32768 to 32767, the full travel of an axis.
    event.jaxis.value = static_cast<Sint16>(value);
    SDL_PushEvent(&event);
}

TEST_F(Poll, APadsLeftStickHoldsDirectionsPastAThirdAndLetsGoWithinAQuarter)
{
    joysticksArePads = true;
    struct Step {
        int axis, value;
        std::vector<int> held;
    };
    // Each step starts from the state the one before it left, so their order matters. At -12000
    // left is taken, at -9000 it is kept, at -7000 it is let go; 9000 from rest is not enough to
    // take right. The limit for taking lies between 9000 and 12000, the one for letting go between
    // 7000 and 9000. Axes 2 to 5 hold nothing even at full travel.
    const Step steps[] = {
        {0, -12000, {2}}, {0, -9000, {2}},  {0, -7000, {}},   {0, 9000, {}},     {0, 32767, {6}},
        {1, -32768, {0, 6}}, {0, 0, {0}},
        {1, 30000, {}}, {1, 30000, {4}}, // from up to down: up is let go for a frame first
        {1, 0, {}},        {2, 32767, {}},
        {3, -32768, {}},  {4, 32767, {}},   {5, 32767, {}},
    };
    for (const Step& step : steps) {
        pushAxis(1, step.axis, step.value);
        pollButtons();
        EXPECT_EQ(held(), step.held) << "axis " << step.axis << " at " << step.value;
    }
    // Poll's TearDown does not reset this. The checks above are EXPECTs, so a failing one does not
    // leave the test before this line.
    joysticksArePads = false;
}

// The d-pad and the stick are remembered apart: letting go of one must not clear a flag the other
// still holds. Only once the stick is centred as well does left go.
TEST_F(Poll, APadsDirectionStaysHeldWhileItsDpadOrItsStickHoldsIt)
{
    joysticksArePads = true;
    pushJoystick(0, 13, true); // d-pad left
    pushAxis(0, 0, -32768);    // and the stick
    pollButtons();
    EXPECT_EQ(held(), std::vector<int>{2});
    pushJoystick(0, 13, false);
    pollButtons();
    EXPECT_EQ(held(), std::vector<int>{2}) << "the stick still holds left";
    pushAxis(0, 0, 0);
    pollButtons();
    EXPECT_TRUE(held().empty());
    joysticksArePads = false;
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
        // GoogleTest accepts only letters, digits and underscores in these names, and no two
        // alike. The signs are spelled out because as '_' the keypad's plus and minus would get
        // the same name; so "[+]" becomes "keypad_plus", while a space, as in "left ctrl", turns
        // into '_'.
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

// Each key is tested alone here; what happens when two keys share a button is left to the bursts
// above.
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

// Several keys may hold one button: Return, the keypad's Enter and Escape all give 8. The -1 rows
// are keys that must do nothing, among them the right Ctrl, although the left one holds 13.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, Keyboard,
    ::testing::Values(Key{SDLK_UP, 0}, Key{SDLK_KP8, 0}, Key{SDLK_KP7, 1}, Key{SDLK_LEFT, 2}, Key{SDLK_KP4, 2},
                      Key{SDLK_KP1, 3}, Key{SDLK_DOWN, 4}, Key{SDLK_KP2, 4}, Key{SDLK_KP3, 5},
                      Key{SDLK_RIGHT, 6}, Key{SDLK_KP6, 6}, Key{SDLK_KP9, 7}, Key{SDLK_RETURN, 8},
                      Key{SDLK_KP_ENTER, 8}, Key{SDLK_ESCAPE, 8}, Key{SDLK_TAB, 9}, Key{SDLK_l, 10}, Key{SDLK_r, 11},
                      Key{SDLK_a, 12}, Key{SDLK_SPACE, 13}, Key{SDLK_b, 13}, Key{SDLK_LCTRL, 13},
                      Key{SDLK_x, 14}, Key{SDLK_q, 14}, Key{SDLK_y, 15}, Key{SDLK_BACKSPACE, -1},
                      Key{SDLK_EQUALS, 16}, Key{SDLK_KP_PLUS, 16}, Key{SDLK_MINUS, 17},
                      Key{SDLK_KP_MINUS, 17}, Key{SDLK_KP5, 18}, Key{SDLK_w, -1}, Key{SDLK_RCTRL, -1},
                      Key{SDLK_KP0, -1}, Key{SDLK_F1, -1}),
    [](const ::testing::TestParamInfo<Key>& info) { return keyName(info.param.key); });

// The space bar is still down when the joystick's release of 13 arrives, and the flag goes off all
// the same. This differs from two keys on one button, where the flag stays until both are up.
TEST_F(Poll, KeyboardAndJoystickDriveTheSameFlag)
{
    pushKey(SDLK_SPACE, true);
    pollButtons();
    pushButton(13, false);
    pollButtons();
    EXPECT_FALSE(buttons.b);
}

} // namespace
