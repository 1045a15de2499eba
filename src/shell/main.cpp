/*
 * Hands the command line to launcherMain, whose result becomes the exit status.
 */
#include "shell/launcher.h"

int main(int argc, char** argv)
{
    return launcherMain(argc, argv);
}
