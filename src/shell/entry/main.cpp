/*
 * Passes the arguments to launcherMain and returns its exit status.
 */
#include "shell/entry/launcher.h"

int main(int argc, char** argv)
{
    return launcherMain(argc, argv);
}
