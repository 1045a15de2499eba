/*
 * Puts the low-memory ending and the window icon in place, then takes its exit status from the
 * launcher.
 */
#include <cstddef>

#include "app/launcher.h"
#include "shell/desktop_window.h"
#include "shell/low_memory.h"

// artgen's 64x64 icon (the build's generated/window_icon.cpp).
extern const unsigned char windowIconPng[];
extern const std::size_t windowIconPngSize;

int main(int argc, char** argv)
{
    endGameOnLowMemory();
    // Must come before launcherMain, which runs the game, window included.
    windowOptions.iconPng = windowIconPng;
    windowOptions.iconPngSize = windowIconPngSize;
    return launcherMain(argc, argv);
}
