#include "shell/buttons.h"

#include <SDL.h>

Buttons buttons;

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
    case SDLK_UP: case SDLK_KP8: return 0;
    case SDLK_KP7: return 1;
    case SDLK_LEFT: case SDLK_KP4: return 2;
    case SDLK_KP1: return 3;
    case SDLK_DOWN: case SDLK_KP2: return 4;
    case SDLK_KP3: return 5;
    case SDLK_RIGHT: case SDLK_KP6: return 6;
    case SDLK_KP9: return 7;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 8;
    case SDLK_TAB: return 9;
    case SDLK_l: return 10;
    case SDLK_r: return 11;
    case SDLK_a: return 12;
    case SDLK_SPACE: case SDLK_b: case SDLK_LCTRL: return 13;
    case SDLK_x: case SDLK_ESCAPE: return 14;
    case SDLK_y: case SDLK_BACKSPACE: return 15;
    case SDLK_EQUALS: case SDLK_KP_PLUS: return 16;
    case SDLK_MINUS: case SDLK_KP_MINUS: return 17;
    case SDLK_KP5: return 18;
    default: return -1;
    }
}

static void setButton(int n, bool held)
{
    if (n >= 0 && n < buttonCount)
        buttonFlag(buttons, n) = held;
}

void pollButtons()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_JOYBUTTONDOWN: setButton(event.jbutton.button, true); break;
        case SDL_JOYBUTTONUP: setButton(event.jbutton.button, false); break;
        case SDL_KEYDOWN: setButton(buttonForKey(event.key.keysym.sym), true); break;
        case SDL_KEYUP: setButton(buttonForKey(event.key.keysym.sym), false); break;
        case SDL_QUIT: buttons.x = true; break; // the window's close button leaves like X
        default: break;
        }
    }
}
