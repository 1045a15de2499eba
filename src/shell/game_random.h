#pragma once
// The game's own random numbers. The C library's rand() differs between
// platforms (the browser's is not glibc's), and the backdrop a board gets is
// drawn by lot: so the game owns its generator, and it gives exactly the
// sequence glibc's srand/rand give, so a seed shows the same pictures everywhere.
#include <cstdint>

// As srand(seed): 0 counts as 1.
void seedGameRandom(uint32_t seed);
// As rand(): 0 ... 2147483647. Unseeded, as after seedGameRandom(1).
int32_t gameRandom();
