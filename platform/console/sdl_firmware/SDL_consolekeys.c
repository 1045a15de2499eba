/*
 * The GP2X's buttons for classic SDL 1.2, on the console's stock firmware.
 *
 * That firmware's kernel has no input layer and no joystick device: its key
 * driver is the character device /dev/GPIO, whose read() hands back 4 bytes,
 * a little-endian mask in which bit i is set while button i is held (0-7 the
 * stick's eight directions, 8-15 START, SELECT, L, R, A, B, X, Y, 16-18 volume
 * up, volume down, stick click). It ignores the length asked for, never
 * blocks, and reads bits 19-31 as ones. It must never see an ioctl: its driver
 * switches on the argument, and an argument of 0 turns the screen off.
 *
 * This file stands in front of SDL's Linux joystick driver (whose functions
 * the build renames SDL_LINUX_*): where that driver finds a joystick (a newer
 * kernel's /dev/input/js*), it serves as before; where it finds none and
 * /dev/GPIO is there, the key device is one joystick of 19 buttons and no
 * axes. DELVARON_KEY_DEVICE names another device (tests, other firmwares) and
 * is then the only one used. The device is opened when the joystick is (the
 * game opens it with standard error open: its SDL_Init runs with it closed),
 * and kept open until it is closed, so that a FIFO's writer never finds it
 * closed. Each update reads one state, as from a character device, so a FIFO
 * fed one state per read drives it too; the FIFO blocks until its writer
 * writes. A device that cannot be opened or read gives one line and no
 * buttons, never a crash.
 */
#include "SDL_config.h"

#ifdef SDL_JOYSTICK_LINUX

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SDL_events.h"
#include "SDL_joystick.h"
#include "../SDL_sysjoystick.h"
#include "../SDL_joystick_c.h"

extern int SDL_LINUX_JoystickInit(void);
extern const char *SDL_LINUX_JoystickName(int index);
extern int SDL_LINUX_JoystickOpen(SDL_Joystick *joystick);
extern void SDL_LINUX_JoystickUpdate(SDL_Joystick *joystick);
extern void SDL_LINUX_JoystickClose(SDL_Joystick *joystick);
extern void SDL_LINUX_JoystickQuit(void);

#define KEYS_DEVICE "/dev/GPIO"
#define KEYS_BUTTONS 19
#define KEYS_MASK ((1u << KEYS_BUTTONS) - 1)

/* The key device, when it is the joystick: its descriptor while the joystick
   is open, its path, and the state last reported. */
static int keys_fd = -1;
static char keys_path[256];
static Uint32 keys_held;
static int keys_mode;     /* the key device is joystick 0 */
static int linux_scanned; /* SDL's own driver was asked */

/* One line, and no joystick from then on; the buttons read as let go. */
static void KEYS_Fail(const char *what, const char *why)
{
	fprintf(stderr, "console buttons: cannot %s %s: %s\n", what, keys_path, why);
	if (keys_fd >= 0) {
		close(keys_fd);
	}
	keys_fd = -1;
}

int SDL_SYS_JoystickInit(void)
{
	const char *asked = SDL_getenv("DELVARON_KEY_DEVICE");
	struct stat st;

	keys_fd = -1;
	keys_held = 0;
	keys_mode = 0;
	linux_scanned = 0;
	if (asked && *asked) {
		SDL_strlcpy(keys_path, asked, sizeof(keys_path));
		keys_mode = 1;
		return 1;
	}
	{
		int found = SDL_LINUX_JoystickInit();
		linux_scanned = 1;
		if (found != 0) {
			return found;
		}
	}
	/* No such device is the ordinary case off the console: no joystick. */
	if (stat(KEYS_DEVICE, &st) != 0) {
		return 0;
	}
	SDL_strlcpy(keys_path, KEYS_DEVICE, sizeof(keys_path));
	keys_mode = 1;
	return 1;
}

const char *SDL_SYS_JoystickName(int index)
{
	if (keys_mode) {
		return "GP2X buttons";
	}
	return SDL_LINUX_JoystickName(index);
}

int SDL_SYS_JoystickOpen(SDL_Joystick *joystick)
{
	if (keys_mode) {
		if (keys_fd >= 0) {
			close(keys_fd);
		}
		keys_fd = open(keys_path, O_RDONLY | O_NOCTTY);
		if (keys_fd < 0) {
			KEYS_Fail("open", strerror(errno));
			SDL_SetError("Cannot open the console's buttons, %s", keys_path);
			return -1;
		}
		joystick->hwdata = NULL;
		joystick->naxes = 0;
		joystick->nhats = 0;
		joystick->nballs = 0;
		joystick->nbuttons = KEYS_BUTTONS;
		keys_held = 0;
		return 0;
	}
	return SDL_LINUX_JoystickOpen(joystick);
}

void SDL_SYS_JoystickUpdate(SDL_Joystick *joystick)
{
	unsigned char state[4];
	ssize_t got;
	Uint32 now, changed;
	int i;

	if (!keys_mode) {
		SDL_LINUX_JoystickUpdate(joystick);
		return;
	}
	if (keys_fd < 0) {
		now = 0; /* a device that failed: every button let go, once */
	} else {
		got = read(keys_fd, state, sizeof(state));
		if (got < 0 && errno == EINTR) {
			return; /* read again at the next update */
		}
		if (got != (ssize_t)sizeof(state)) {
			KEYS_Fail("read", got < 0 ? strerror(errno) : got == 0 ? "no more states" : "a short state");
			now = 0;
		} else {
			now = ((Uint32)state[0] | (Uint32)state[1] << 8 | (Uint32)state[2] << 16 |
			       (Uint32)state[3] << 24) & KEYS_MASK;
		}
	}
	changed = now ^ keys_held;
	keys_held = now;
	for (i = 0; i < KEYS_BUTTONS; ++i) {
		if (changed & (1u << i)) {
			SDL_PrivateJoystickButton(joystick, (Uint8)i,
			                          (now & (1u << i)) ? SDL_PRESSED : SDL_RELEASED);
		}
	}
}

void SDL_SYS_JoystickClose(SDL_Joystick *joystick)
{
	if (!keys_mode) {
		SDL_LINUX_JoystickClose(joystick);
		return;
	}
	if (keys_fd >= 0) {
		close(keys_fd);
	}
	keys_fd = -1;
}

void SDL_SYS_JoystickQuit(void)
{
	if (keys_fd >= 0) {
		close(keys_fd);
	}
	keys_fd = -1;
	keys_mode = 0;
	if (linux_scanned) {
		SDL_LINUX_JoystickQuit();
	}
	linux_scanned = 0;
}

#endif /* SDL_JOYSTICK_LINUX */
