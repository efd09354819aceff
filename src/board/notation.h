// Move words as text: standard algebraic notation, and the coordinate form of board/moveprint.h.
#pragma once
#include <string>

#include "board/board.h"
#include "board/history.h"
#include "board/material.h"
#include "board/moveprint.h"

std::string movetosan(tMove move, cBoard& board, cMaterial& material, cHistory& history);
// The legal move that the SAN text names in the position, or NullMove when it names none.
tMove santomove(std::string san, cBoard& board, cMaterial& material);
bool moveiscastle(unsigned side, const cBoard& board, tMove move);
inline bool moveiscapture(tMove move) { return CAPTURED(move) != 0 || FLAG(move) == FlagEP; }
inline bool flaggood(unsigned flag) { return flag == FlagE || flag == FlagEP || flag == FlagCA; }
