/*
 * Tests the material draw rules of the evaluator. Each row gives a FEN and says whether its
 * material alone is a draw. is_draw, the drawflag set by balance, and a zero eval for drawn rows
 * must all agree. A second test shows that positions with a pawn are never flagged and never score
 * zero. One evaluator is reused across rows, so its arrays are reset before each balance call.
 */
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "position.h"

namespace {
// One case: its label for failure messages, the position, and whether its material is a draw.
struct sDrawCase {
    const char* what;
    const char* fen;
    bool isdraw;
};

// Grouped by the first row of the rule that matches.
const sDrawCase drawcases[] = {
    // Any queen.
    {"queen against queen", "3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", false},
    {"queen against rook", "4k3/8/8/8/8/8/8/Q3K2r w - - 0 1", false},
    // One rook each.
    {"rook against rook", "r3k3/8/8/8/8/8/8/R3K3 w - - 0 1", true},
    {"rook and bishop against rook", "r3k3/8/8/8/8/8/8/R1B1K3 w - - 0 1", true},
    {"rook and minor each", "rn2k3/8/8/8/8/8/8/R1B1K3 w - - 0 1", true},
    {"rook, bishop and knight against rook", "r3k3/8/8/8/8/8/8/RNB1K3 w - - 0 1", false},
    // White one rook, Black none.
    {"rook against bare king", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
    {"rook against bishop", "4kb2/8/8/8/8/8/8/R3K3 w - - 0 1", true},
    {"rook against knight and bishop", "1n2kb2/8/8/8/8/8/8/R3K3 w - - 0 1", true},
    {"rook against three minors", "1n2kbn1/8/8/8/8/8/8/R3K3 w - - 0 1", false},
    {"rook and knight against bishop", "4kb2/8/8/8/8/8/8/RN2K3 w - - 0 1", false},
    // Black one rook, White none.
    {"bare king against rook", "r3k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
    {"bishop against rook", "r3k3/8/8/8/8/8/8/4KB2 w - - 0 1", true},
    {"two knights against rook", "r3k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", true},
    // Any other rook count.
    {"two rooks against rook", "r3k3/8/8/8/8/8/8/R3K2R w - - 0 1", false},
    {"two rooks against two minors", "1n2kb2/8/8/8/8/8/8/R3K2R w - - 0 1", false},
    // Knights only.
    {"bare kings", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
    {"two knights against king", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", true},
    {"two knights each", "1n2k1n1/8/8/8/8/8/8/1N2K1N1 w - - 0 1", true},
    {"three knights against king", "4k3/8/8/8/8/8/8/1N2KNN1 w - - 0 1", false},
    // Bishops only.
    {"bishop against bishop", "4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
    {"two bishops against bishop", "4kb2/8/8/8/8/8/8/2B1KB2 w - - 0 1", true},
    {"two bishops against king", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},
    // Knights and bishops.
    {"bishop against knight", "1n2k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
    {"two knights against bishop", "4kb2/8/8/8/8/8/8/1N2K1N1 w - - 0 1", true},
    {"bishop and knight against king", "4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", false},
    {"two bishops against knight", "1n2k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},
};

TEST(DrawRules, FirstMatchingRowDecides) {
    cEval e;
    // init_opt switches on every evaluation part, including the draw check.
    e.init_opt();
    for (const auto& c : drawcases) {
        Position p(c.fen);
        EXPECT_EQ(e.is_draw(p.board, p.material), c.isdraw) << c.what;
        // The evaluator is shared across rows, so its arrays are reset before balance sets
        // drawflag for this position.
        e.reset_all_arrays();
        e.balance(p.board, p.material);
        EXPECT_EQ(e.drawflag, c.isdraw) << c.what;
        if (c.isdraw) {
            // Only drawn rows have a fixed score of zero; the other rows may score anything.
            EXPECT_EQ(e.eval(p.board, p.material, sharedpawntable()), 0) << c.what;
        }
    }
}

// Each position is otherwise drawish material, and a single pawn on either side is enough to keep
// it from being flagged.
TEST(DrawRules, AnyPawnKeepsThePositionAlive) {
    const char* fens[] = {
        "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
        "4k3/4p3/8/8/8/8/8/1N2K3 w - - 0 1",
        "r3k3/p7/8/8/8/8/8/R3K3 w - - 0 1",
    };
    cEval e;
    e.init_opt();
    for (const char* fen : fens) {
        Position p(fen);
        e.reset_all_arrays();
        e.balance(p.board, p.material);
        EXPECT_FALSE(e.drawflag) << fen;
        EXPECT_NE(e.eval(p.board, p.material, sharedpawntable()), 0) << fen;
    }
}
} // namespace
