// Making and taking back moves and null moves, with keys, lists, sums and bitboards kept incrementally.
#pragma once
#include "board/board.h"
#include "board/history.h"
#include "board/material.h"

// Plays the move for the side to move; true when it leaves the mover's own king attacked (illegal:
// the caller takes it back).
bool makemove(cBoard& board, cMaterial& material, cHistory& history, unsigned& move);
void takemove(cBoard& board, cMaterial& material, cHistory& history);
void makenullmove(cBoard& board, cMaterial& material, cHistory& history);
void takenullmove(cBoard& board, cHistory& history);
