// Proof that the sanitizer build really looks for leaks: a Board is made and
// dropped without destroyBoard. The test passes only when LeakSanitizer names
// the leak; were leak checking ever switched off, every other test would pass
// without having been checked for leaks, and this one would fail.
#include <cstdlib>
#include <cstring>

#include "play/board.h"
#include "test_screen.h"

int main()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    installFixtureAssets();
    static PuzzleRecord record;
    std::memset(&record, 0, sizeof record);
    record.width = 5;
    record.height = 4;
    Board* board = createBoard(&record);
    board = nullptr;
    return board != nullptr;
}
