/*
 * Whether fbcon may flip between two pages of the frame buffer: only when the
 * buffer's memory holds both. Some drivers (the GP2X's stock firmware's) accept
 * any yres_virtual without checking it against their memory, so SDL would
 * believe a double-buffered mode was set and put the back page past the
 * mapping, and the first drawing would crash. Without two pages the mode is
 * set with one, and SDL's core shadows it for SDL_Flip.
 * Header only, so that a host test can hold the decision to its cases.
 */
#ifndef SDL_fbpages_h
#define SDL_fbpages_h

/* Two pages of HEIGHT lines of PITCH bytes each fit in MEMORY bytes. */
static int FB_HoldsTwoPages(unsigned long memory, unsigned long pitch, unsigned long height)
{
	if (pitch == 0 || height == 0) {
		return 0;
	}
	/* pitch * height * 2 <= memory, without overflowing */
	return height <= memory / 2 / pitch;
}

/* The bytes of one line of WIDTH pixels of BPP bits: the least a line can take. */
static unsigned long FB_LeastPitch(int width, int bpp)
{
	return width > 0 && bpp > 0 ? (unsigned long)width * (unsigned long)((bpp + 7) / 8) : 0;
}

/* FLAGS as asked of SetVideoMode, without SDL_DOUBLEBUF when MEMORY cannot
   hold two pages of HEIGHT lines of PITCH bytes. */
static Uint32 FB_PageFlags(Uint32 flags, unsigned long memory, unsigned long pitch, int height)
{
	if ((flags & SDL_DOUBLEBUF) && !FB_HoldsTwoPages(memory, pitch, height > 0 ? (unsigned long)height : 0)) {
		flags &= ~SDL_DOUBLEBUF;
	}
	return flags;
}

#endif /* SDL_fbpages_h */
