// Reading positions from FEN (and the position part of EPD), writing them back, and mirroring them.
#pragma once
#include <string>

#include "board/board.h"
#include "board/history.h"
#include "board/material.h"

// Inline, so that it is ready before any later global of a file that includes this header.
inline const std::string startfen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Sets the position from the text. A rejected text leaves board, material and history as they were
// and returns false, after a message on standard output.
bool setepdposition(std::string text, cBoard& board, cMaterial& material, cHistory& history);
std::string fenfromboard(const cBoard& board, const cMaterial& material);
void mirrorboard(cBoard& board, cMaterial& material, cHistory& history);
