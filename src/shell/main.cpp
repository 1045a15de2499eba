#include "shell/system.h"

int main(int, char**)
{
    return gameMain();
}
