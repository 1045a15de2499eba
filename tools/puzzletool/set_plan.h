#pragma once
// The plan of the shipped puzzle set: which sizes and difficulties go where,
// and the whole set composed from generated candidates as puzzle text.
#include <cstdint>
#include <string>

// The 200 puzzles as content/puzzles.txt holds them, from `seed`, measured
// on `jobs` threads (the result does not depend on their number). With a
// `poolFile` the generated candidates are kept there, and read from there
// instead of generated when it exists.
std::string composePuzzleSetText(uint64_t seed, int jobs, const std::string& poolFile = "");
