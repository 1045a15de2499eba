#include "set_plan.h"

std::string composePuzzleSetText(uint64_t) { return ""; }
