/*
 * Queues a key event whose type and state agree, with its other fields zeroed.
 */
#include "key_events.h"

void pushKey(SDLKey key, bool down)
{
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}
