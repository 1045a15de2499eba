#include "solver.h"

// Apart from solver.cpp: the hook is the designer's, the search is not.
bool (*solverProgress)(long long nodes) = nullptr;
