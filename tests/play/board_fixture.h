#pragma once
// Shared ground for the board, drawing and editing tests: framed puzzle
// records, Boards that release themselves, held buttons and heard sounds.
#include <SDL_mixer.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "test_boards.h"
#include "play/puzzle_record.h"
#include "play/board.h"

namespace button {
constexpr int up = 0, left = 2, down = 4, right = 6, start = 8, b = 13, y = 15;
}

using BoardHandle = std::unique_ptr<Board, void (*)(Board*)>;
BoardHandle makeBoard(PuzzleRecord& record);

// Fixture images for every asset and three long silent sounds, once per process.
void prepareBoardTests();

// Exactly these console buttons held, set through SDL events and pollButtons.
void holdButtons(std::initializer_list<int> numbers);

// Stops every sound, so that soundsPlayed() starts afresh.
void forgetSounds();
// The sounds started since forgetSounds, in the order they were started.
std::vector<Mix_Chunk*> soundsPlayed();
