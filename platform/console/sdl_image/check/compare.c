/* The stand-in beside the real SDL_image 1.2 (the host's): for each PNG named,
   both must make the same surface: size, depth, masks, colour key, palette and
   every pixel byte. Built by same_as_sdl_image.sh with the stand-in's names
   prefixed, so that both live in one program. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <string.h>

SDL_Surface *StandIn_IMG_Load(const char *file);

static void describe(SDL_Surface *s, char *out, size_t n)
{
    const SDL_PixelFormat *f = s->format;
    size_t k = (size_t)snprintf(out, n, "%dx%d, %d bits, masks %x %x %x %x, key %s %x", s->w, s->h,
                                f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask,
                                (s->flags & SDL_SRCCOLORKEY) ? "on" : "off", f->colorkey);
    int i, y;
    if (f->palette) {
        k += (size_t)snprintf(out + k, n - k, ", %d colours", f->palette->ncolors);
        for (i = 0; i < f->palette->ncolors && k < n; i++)
            k += (size_t)snprintf(out + k, n - k, " %02x%02x%02x", f->palette->colors[i].r,
                                  f->palette->colors[i].g, f->palette->colors[i].b);
    }
    k += (size_t)snprintf(out + k, n - k, ", pixels");
    for (y = 0; y < s->h; y++)
        for (i = 0; i < s->w * f->BytesPerPixel && k < n; i++)
            k += (size_t)snprintf(out + k, n - k, "%02x", ((const Uint8 *)s->pixels)[y * s->pitch + i]);
}

int main(int argc, char **argv)
{
    static char real[1 << 16], ours[1 << 16];
    int i, bad = 0;
    SDL_Init(0);
    for (i = 1; i < argc; i++) {
        SDL_Surface *a = IMG_Load(argv[i]);
        SDL_Surface *b = StandIn_IMG_Load(argv[i]);
        if (!a || !b) {
            printf("%s: SDL_image %s, the stand-in %s\n", argv[i], a ? "loads it" : "fails", b ? "loads it" : "fails");
            bad = 1;
            continue;
        }
        describe(a, real, sizeof real);
        describe(b, ours, sizeof ours);
        if (strcmp(real, ours) != 0) {
            printf("%s differs:\n  SDL_image: %.400s\n  stand-in:  %.400s\n", argv[i], real, ours);
            bad = 1;
        }
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
    SDL_Quit();
    return bad;
}
