// Move words as text: coordinate form (e2e4, e7e8q) and standard algebraic notation.
#pragma once
#include <string>

#include "board/board.h"
#include "board/history.h"
#include "board/material.h"

std::string printmove(tMove move);
std::string movetosan(tMove move, cBoard& board, cMaterial& material, cHistory& history);
// The legal move that the SAN text names in the position, or NullMove when it names none.
tMove santomove(std::string san, cBoard& board, cMaterial& material);
bool moveiscastle(unsigned side, const cBoard& board, tMove move);
inline bool moveiscapture(tMove move) { return CAPTURED(move) != 0 || FLAG(move) == FlagEP; }
void printmovelong(tMove move);
inline bool flaggood(unsigned flag) { return flag == FlagE || flag == FlagEP || flag == FlagCA; }
