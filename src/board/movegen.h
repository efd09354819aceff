// Pseudo-legal move generation into the move-list level of the board's ply.
#pragma once
#include "board/board.h"
#include "board/material.h"
#include "board/movelist.h"

void gen_all_moves(cBoard& board, cMaterial& material, cMovelist& list, unsigned hashmove);
void gen_all_captures(cBoard& board, cMaterial& material, cMovelist& list);
