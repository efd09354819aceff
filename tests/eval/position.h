// A position set from FEN text, with the evaluator and pawn table the tests score it with.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "eval/eval.h"

struct sPosition {
    cBoard board;
    cMaterial material;
    cHistory history;

    explicit sPosition(const std::string& fen) {
        EXPECT_TRUE(setepdposition(fen, board, material, history)) << fen;
    }
};

// One pawn table for the whole test program: it is 4 MB and is meant to be kept, not rebuilt.
inline cPawntable& sharedpawntable() {
    static cPawntable table;
    return table;
}

inline int evaluate(const std::string& fen) {
    sPosition p(fen);
    cEval e;
    e.init_opt();
    return e.eval(p.board, p.material, sharedpawntable());
}
