// A position of its own, for the programs and tests that work on one outside a searcher: the board,
// material and history records and a move list, everything that setting up, generating, making and
// taking back moves need. The move list makes it large (about 260 KB): keep it off the stack when
// there are many.
#pragma once
#include <string>

#include "board/board.h"
#include "board/fen.h"
#include "board/history.h"
#include "board/material.h"
#include "board/movelist.h"

struct sPosition {
    cBoard board;
    cMaterial material;
    cHistory history;
    cMovelist list;

    // Sets the position from FEN or EPD text, with an empty history; false when the reader refuses
    // the text, which leaves the position as it was.
    bool set(const std::string& fen) { return setepdposition(fen, board, material, history); }
    std::string fen() const { return fenfromboard(board, material); }
};
