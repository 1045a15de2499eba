#!/bin/sh
# platform/console/sdl_image/same_as_sdl_image.sh: the console build's SDL_image
# stand-in, compiled for the host beside the host's real SDL_image 1.2, decodes
# PNG files of every kind (RGB, RGBA, 16 bits, grey, grey with alpha, palettes
# with no, one and several transparent entries and with translucency, low
# depths) into the same surfaces, pixel for pixel.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-sdl-image-XXXXXX")
trap 'rm -rf "$work"' EXIT
sed -e 's/\bIMG_/StandIn_IMG_/g' -e 's/"SDL_image.h"/"stand_in.h"/' "$here/img_png.c" > "$work/stand_in.c"
sed -e 's/\bIMG_/StandIn_IMG_/g' "$here/SDL_image.h" > "$work/stand_in.h"
cc -O1 -Wall -Wextra -Werror -I"$work" "$here/check/compare.c" "$work/stand_in.c" \
    $(pkg-config --cflags --libs sdl SDL_image libpng) -o "$work/compare"
mkdir "$work/png"
python3 "$here/check/fixtures.py" "$work/png"
SDL_VIDEODRIVER=dummy "$work/compare" "$work"/png/*.png
echo "SDL_image stand-in: $(ls "$work/png" | wc -l) kinds of PNG decode as SDL_image 1.2 decodes them"
