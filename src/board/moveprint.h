// Move words as coordinate text (e2e4, e7e8q), with nothing but the square and piece tables below, so
// that every part of the board code, its debug printers included, can print moves.
#pragma once
#include <string>

#include "board/types.h"

std::string printmove(tMove move);
// The long form of the move-list printer: squares, captured and promoted piece codes.
void printmovelong(tMove move);
