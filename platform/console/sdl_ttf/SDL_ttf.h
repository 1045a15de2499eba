/* SDL_ttf 1.2's start and stop, for the console build: the game opens no font
   (it draws its text from its own art), and SDL_ttf's Debian sources are not in
   the archive's mirror here. Opening a font fails with a message saying so. */
#ifndef DELVARON_CONSOLE_SDL_TTF_H
#define DELVARON_CONSOLE_SDL_TTF_H

#include "SDL.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _TTF_Font TTF_Font;

int TTF_Init(void);
int TTF_WasInit(void);
void TTF_Quit(void);
TTF_Font *TTF_OpenFont(const char *file, int ptsize);
void TTF_CloseFont(TTF_Font *font);

#define TTF_SetError SDL_SetError
#define TTF_GetError SDL_GetError

#ifdef __cplusplus
}
#endif

#endif
