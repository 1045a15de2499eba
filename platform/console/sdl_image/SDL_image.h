/* The part of SDL_image 1.2's interface the game uses, for the console build,
   whose Debian sources of SDL_image are not in the archive's mirror here: PNG
   files only, decoded by libpng into the surfaces SDL_image 1.2 makes (see
   img_png.c). */
#ifndef DELVARON_CONSOLE_SDL_IMAGE_H
#define DELVARON_CONSOLE_SDL_IMAGE_H

#include "SDL.h"

#ifdef __cplusplus
extern "C" {
#endif

#define IMG_INIT_PNG 0x00000002

int IMG_Init(int flags);
void IMG_Quit(void);
int IMG_isPNG(SDL_RWops *src);
SDL_Surface *IMG_LoadPNG_RW(SDL_RWops *src);
SDL_Surface *IMG_Load_RW(SDL_RWops *src, int freesrc);
SDL_Surface *IMG_Load(const char *file);

#define IMG_SetError SDL_SetError
#define IMG_GetError SDL_GetError

#ifdef __cplusplus
}
#endif

#endif
