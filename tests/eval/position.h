// The evaluator and pawn table the tests score a position with.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "eval/eval.h"
#include "testposition.h"

// One pawn table for the whole test program: it is 4 MB and is meant to be kept, not rebuilt.
inline cPawntable& sharedpawntable() {
    static cPawntable table;
    return table;
}

inline int evaluate(const std::string& fen) {
    Position p(fen);
    cEval e;
    e.init_opt();
    return e.eval(p.board, p.material, sharedpawntable());
}
