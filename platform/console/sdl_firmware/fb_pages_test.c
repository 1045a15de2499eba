/* The page check of the console's fbcon (SDL_fbpages.h), compiled for the host
   by platform/console/console.sh test: which requests keep SDL_DOUBLEBUF. */
#include <SDL.h>
#include <stdio.h>

#include "SDL_fbpages.h"

int main(void)
{
	static const struct {
		const char *what;
		unsigned long memory;
		int width, height, bpp;
		int flips;
	} cases[] = {
		{ "the GP2X's stock frame buffer: one 320x240 screen of RGB565", 153600, 320, 240, 16, 0 },
		{ "two screens exactly", 307200, 320, 240, 16, 1 },
		{ "a byte short of two screens", 307199, 320, 240, 16, 0 },
		{ "a larger buffer", 4u << 20, 320, 240, 16, 1 },
		{ "two screens at 8 bits, not at 16", 153600, 320, 240, 8, 1 },
		{ "no memory reported", 0, 320, 240, 16, 0 },
		{ "no lines", 307200, 320, 0, 16, 0 },
		{ "a pitch times lines beyond 32 bits", 0xffffffffUL, 65536, 65536, 32, 0 },
	};
	int failures = 0;
	size_t i;

	for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
		const Uint32 asked = SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN;
		const Uint32 got = FB_PageFlags(asked, cases[i].memory,
		                                FB_LeastPitch(cases[i].width, cases[i].bpp), cases[i].height);
		const int flips = (got & SDL_DOUBLEBUF) != 0;
		if (flips != cases[i].flips || (got | SDL_DOUBLEBUF) != asked) {
			fprintf(stderr, "fbcon pages: %s: %s\n", cases[i].what,
			        flips ? "flips pages that do not fit" : "gives up flipping, or other flags, where it need not");
			++failures;
		}
	}
	/* A request for one page is left alone, whatever the memory. */
	if (FB_PageFlags(SDL_HWSURFACE, 0, 640, 240) != SDL_HWSURFACE) {
		fprintf(stderr, "fbcon pages: a single-buffered request changed\n");
		++failures;
	}
	/* The real line length counts, not the least one. */
	if (FB_HoldsTwoPages(307200, 1024, 240) || !FB_HoldsTwoPages(491520, 1024, 240)) {
		fprintf(stderr, "fbcon pages: the check does not go by the line length given\n");
		++failures;
	}
	if (failures == 0) {
		printf("fbcon pages: flipped only where two pages fit\n");
	}
	return failures != 0;
}
