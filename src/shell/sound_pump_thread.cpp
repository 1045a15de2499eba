#include "shell/sound_pump.h"

// SDL's own audio thread keeps the device fed.
void pumpSound() {}
