/* IMG_Load over libpng, making the surfaces SDL_image 1.2's PNG loader makes:
   - palette images: an 8-bit surface with the file's palette; if exactly one
     entry is transparent and every other opaque, that entry is the colour key;
     any other transparency expands the image to 32-bit RGBA;
   - grey images: 8 bits with a grey ramp palette (low depths expanded);
   - RGB and RGBA: 24 or 32 bits, bytes in file order (R first in memory);
     grey with alpha becomes RGBA; a tRNS colour of an RGB image is the key;
   - 16-bit channels are cut to 8, low depths unpacked to a byte a pixel. */
#include "SDL_image.h"

#include <png.h>
#include <string.h>

/* Nothing needs starting, so this only reports which of the asked formats can be read: IMG_Init(3)
   gives 2. */
int IMG_Init(int flags) { return flags & IMG_INIT_PNG; }

void IMG_Quit(void) {}

int IMG_isPNG(SDL_RWops *src)
{
    unsigned char sig[8];
    int start, is;
    if (!src)
        return 0;
    /* The position is put back after the test because IMG_Load_RW hands the same stream on to
       IMG_LoadPNG_RW, which must meet the signature again. */
    start = SDL_RWtell(src);
    is = SDL_RWread(src, sig, 1, sizeof sig) == sizeof sig && png_sig_cmp(sig, 0, sizeof sig) == 0;
    SDL_RWseek(src, start, RW_SEEK_SET);
    return is;
}

static void read_rw(png_structp png, png_bytep data, png_size_t length)
{
    SDL_RWops *src = (SDL_RWops *)png_get_io_ptr(png);
    /* With an item size of 1 the result counts bytes, so a short read shows as a smaller number.
       png_error does not return: it ends in on_error's jump. */
    if (SDL_RWread(src, data, 1, (int)length) != (int)length)
        png_error(png, "the file ends inside the picture");
}

/* libpng requires that its error handler never return. The message goes to SDL first, as the jump
   abandons the decoding. */
static void on_error(png_structp png, png_const_charp message)
{
    IMG_SetError("PNG: %s", message);
    png_longjmp(png, 1);
}

static void on_warning(png_structp png, png_const_charp message)
{
    (void)png;
    (void)message;
}

/* One decoding; libpng's errors jump back to IMG_LoadPNG_RW, whose frame holds
   only this record, kept in memory. */
struct load {
    png_structp png;
    png_infop info;
    SDL_Surface *surface;
    png_bytep *rows;
};

/* Returns only on success; any failure jumps out through png_error. So the surface and rows are
   stored in the record as soon as they are made, where the caller's cleanup can find them. */
static void decode(struct load *l)
{
    png_structp png = l->png;
    png_infop info = l->info;
    png_uint_32 width, height, y;
    int bit_depth, color_type, channels, ckey = -1;
    png_color_16p trans_value = NULL;
    Uint32 rmask = 0, gmask = 0, bmask = 0, amask = 0;

    png_read_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, NULL, NULL, NULL);

    png_set_strip_16(png);
    png_set_packing(png);
    /* Packing alone would leave 1-bit grey as 0 and 1; expanding scales it to 0 and 255, which the
       grey ramp palette needs. */
    if (color_type == PNG_COLOR_TYPE_GRAY)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        int num_trans;
        png_bytep trans;
        png_get_tRNS(png, info, &trans, &num_trans, &trans_value);
        if (color_type == PNG_COLOR_TYPE_PALETTE) {
            /* j reaches num_trans only if no entry broke the loop. Alphas 255, 0, 255 give key 1;
               0, 0 stops at j = 1 and 255, 128 at j = 1, so both expand. All 255 leaves t at -1,
               meaning no key. */
            int j, t = -1;
            for (j = 0; j < num_trans; j++) {
                if (trans[j] == 0) {
                    if (t >= 0)
                        break;
                    t = j;
                } else if (trans[j] != 255) {
                    break;
                }
            }
            if (j == num_trans)
                ckey = t;
            else
                png_set_expand(png);
        } else {
            /* Only a mark that there is a key: its pixel value can't be worked out until the
               surface's format exists. */
            ckey = 0;
        }
    }
    if (color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    /* The transformations must be requested before this call. The header is then read again
       because it now describes the output: an expanded palette image reports RGBA and four
       channels. */
    png_read_update_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, NULL, NULL, NULL);

    channels = png_get_channels(png, info);
    if (color_type != PNG_COLOR_TYPE_PALETTE) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        rmask = 0x000000FF;
        gmask = 0x0000FF00;
        bmask = 0x00FF0000;
        amask = channels == 4 ? 0xFF000000 : 0;
#else
        /* Three channels have no alpha byte, so the masks move down by one: red becomes 0x00FF0000
           and alpha shifts out to 0. */
        int s = channels == 4 ? 0 : 8;
        rmask = 0xFF000000 >> s;
        gmask = 0x00FF0000 >> s;
        bmask = 0x0000FF00 >> s;
        amask = 0x000000FF >> s;
#endif
    }
    l->surface = SDL_CreateRGBSurface(SDL_SWSURFACE, (int)width, (int)height, bit_depth * channels,
                                      rmask, gmask, bmask, amask);
    if (!l->surface)
        png_error(png, "no memory for the surface");
    if (ckey != -1) {
        /* A palette key is already a pixel value, the entry's index; a colour has to be mapped to
           one first. */
        if (color_type != PNG_COLOR_TYPE_PALETTE)
            ckey = (int)SDL_MapRGB(l->surface->format, (Uint8)trans_value->red, (Uint8)trans_value->green,
                                   (Uint8)trans_value->blue);
        SDL_SetColorKey(l->surface, SDL_SRCCOLORKEY, (Uint32)ckey);
    }
    l->rows = (png_bytep *)SDL_malloc(sizeof(png_bytep) * height);
    if (!l->rows)
        png_error(png, "no memory for the rows");
    /* libpng writes straight into the surface. Rows are stepped by pitch, since SDL may pad them
       beyond the width. */
    for (y = 0; y < height; y++)
        l->rows[y] = (png_bytep)l->surface->pixels + y * l->surface->pitch;
    png_read_image(png, l->rows);
    png_read_end(png, info);

    if (l->surface->format->palette) {
        SDL_Palette *palette = l->surface->format->palette;
        int i, count;
        png_colorp colours;
        if (color_type == PNG_COLOR_TYPE_GRAY) {
            palette->ncolors = 256;
            for (i = 0; i < 256; i++)
                palette->colors[i].r = palette->colors[i].g = palette->colors[i].b = (Uint8)i;
        } else if (png_get_PLTE(png, info, &colours, &count) && count > 0) {
            palette->ncolors = count;
            for (i = 0; i < count; i++) {
                palette->colors[i].r = colours[i].red;
                palette->colors[i].g = colours[i].green;
                palette->colors[i].b = colours[i].blue;
            }
        }
    }
}

SDL_Surface *IMG_LoadPNG_RW(SDL_RWops *src)
{
    struct load l = {NULL, NULL, NULL, NULL};
    int start;

    if (!src)
        return NULL;
    start = SDL_RWtell(src);
    l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, on_error, on_warning);
    if (l.png)
        l.info = png_create_info_struct(l.png);
    if (!l.png || !l.info) {
        png_destroy_read_struct(&l.png, NULL, NULL);
        IMG_SetError("PNG: out of memory");
        return NULL;
    }
    /* Errors in decode come back here a second time. Fields still NULL were never made; the stream
       returns to where it started. */
    if (setjmp(png_jmpbuf(l.png))) {
        png_destroy_read_struct(&l.png, &l.info, NULL);
        SDL_free(l.rows);
        if (l.surface)
            SDL_FreeSurface(l.surface);
        SDL_RWseek(src, start, RW_SEEK_SET);
        return NULL;
    }
    png_set_read_fn(l.png, src, read_rw);
    decode(&l);
    /* Only the row pointers go; the pixels belong to the surface, which passes to the caller. */
    SDL_free(l.rows);
    png_destroy_read_struct(&l.png, &l.info, NULL);
    return l.surface;
}

SDL_Surface *IMG_Load_RW(SDL_RWops *src, int freesrc)
{
    SDL_Surface *image = NULL;
    if (!src) {
        IMG_SetError("Passed a NULL data source");
        return NULL;
    }
    if (IMG_isPNG(src))
        image = IMG_LoadPNG_RW(src);
    else
        IMG_SetError("Unsupported image format");
    /* Closes the stream whether or not the decoding worked, so a caller passing nonzero must not
       use it again. */
    if (freesrc)
        SDL_RWclose(src);
    return image;
}

SDL_Surface *IMG_Load(const char *file)
{
    SDL_RWops *src = SDL_RWFromFile(file, "rb");
    if (!src)
        return NULL;
    return IMG_Load_RW(src, 1);
}
