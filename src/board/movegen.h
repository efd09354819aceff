// Pseudo-legal move generation into the move-list level of the board's ply.
#pragma once
#include "board/board.h"
#include "board/material.h"
#include "board/movelist.h"

void gen_all_moves(cBoard& board, cMaterial& material, cMovelist& list, unsigned hashmove);
void gen_all_captures(cBoard& board, cMaterial& material, cMovelist& list);
// The moves of gen_all_moves with NullMove as hash move, in the same order, without ordering scores.
void gen_perft_moves(cBoard& board, cMaterial& material, cMovelist& list);
