#include "engine/engine.h"

#include "board/fen.h"

// A "go" before any position searches the start position, never an unset board.
cEngine::cEngine() { setposition(startfen); }
