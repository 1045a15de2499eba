#!/usr/bin/env python3
"""platform/console/keys_feed.py SCRIPT: the states the console's key device
(/dev/GPIO) would give while a replay script's buttons are held, as the bytes
of its reads, to standard output: 4 bytes each, a little-endian mask in which
bit i is console button i, bits 19 to 31 set as the device sets them.

One state is read at every SDL_JoystickUpdate, and classic SDL updates the
joystick at every SDL_PollEvent, which the game calls until the queue is
empty: a frame end whose state changes k buttons reads it k + 1 times (once
for the change, once more for each of its k events drained), any other frame
end once. Frame 1 sees no button, and the frame ends follow the replay
runner's (docs/replay.md): at the end of frame f the state for frame f + 1.
"""
import struct
import sys

BUTTONS = ["UP", "UPLEFT", "LEFT", "DOWNLEFT", "DOWN", "DOWNRIGHT", "RIGHT", "UPRIGHT",
           "START", "SELECT", "L", "R", "A", "B", "X", "Y", "VOLUP", "VOLDOWN", "CLICK"]
UNUSED_BITS = 0xFFFFFFFF & ~((1 << len(BUTTONS)) - 1)


def frames(script):
    """The held mask of every frame after the first, in order."""
    for line in script.splitlines():
        words = line.split("#", 1)[0].split()
        if not words or words[0].lower() == "shot":
            continue
        command, words = words[0].lower(), words[1:]
        count = 1
        if words and words[-1].isdigit():
            count = int(words.pop())
        if command == "release":
            held = 0
        elif command == "hold":
            held = 0
            for name in words:
                held |= 1 << BUTTONS.index(name.upper())
        else:
            raise SystemExit(f"keys_feed: not a script line: {line}")
        for _ in range(count):
            yield held


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: keys_feed.py SCRIPT")
    with open(sys.argv[1]) as f:
        script = f.read()
    out = bytearray()
    before = 0  # frame 1: nothing held
    for held in frames(script):
        reads = 1 + bin(held ^ before).count("1")
        out += struct.pack("<I", held | UNUSED_BITS) * reads
        before = held
    sys.stdout.buffer.write(out)


if __name__ == "__main__":
    main()
