#include "app/launcher.h"
#include "shell/low_memory.h"

int main(int argc, char** argv)
{
    endGameOnLowMemory();
    return launcherMain(argc, argv);
}
