/*
 * Counts starts and stops for a text library without fonts: opening one sets an SDL error and
 * returns NULL.
 */
#include "SDL_ttf.h"

static int initialised;

int TTF_Init(void)
{
    ++initialised;
    return 0;
}

int TTF_WasInit(void) { return initialised; }

void TTF_Quit(void)
{
    if (initialised > 0)
        --initialised;
}

TTF_Font *TTF_OpenFont(const char *file, int ptsize)
{
    (void)ptsize;
    TTF_SetError("Couldn't open %s: this build has no font library", file);
    return NULL;
}

void TTF_CloseFont(TTF_Font *font) { (void)font; }
