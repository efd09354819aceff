// Leaf counts of the legal move tree against published values: the strongest check of generation and
// make/take-back together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloccount.h"
#include "moves_fixture.h"

namespace {
struct PerftCase {
    const char* fen;
    std::vector<U64> counts; // depth 1, 2, ...
};

void PrintTo(const PerftCase& c, std::ostream* out) { *out << c.fen; }

void expectcounts(const PerftCase& c) {
    auto p = makeposition(c.fen);
    ASSERT_TRUE(p);
    for (std::size_t d = 0; d < c.counts.size(); ++d)
        EXPECT_EQ(perft(*p, static_cast<int>(d + 1)), c.counts[d]) << c.fen << " depth " << d + 1;
}

const PerftCase cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281, 4865609}},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862, 4085603}},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238, 674624, 11030083}},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467, 422333, 15833292}},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379, 2103487}},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", {46, 2079, 89890, 3894594}},
};

// One test per position, so that the deep counts run side by side.
class PerftKnown : public testing::TestWithParam<PerftCase> {};
TEST_P(PerftKnown, Counts) { expectcounts(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Perft, PerftKnown, testing::ValuesIn(cases));

// Small positions aimed at one rule each.
const PerftCase rulecases[] = {
    // Castling: both sides free; through an attacked f1 and d1; out of check; onto an attacked g1 (the
    // destination is caught by the legality test); with only b1 attacked, which the king never crosses;
    // rights of both sides with queens bearing on the castling squares.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {26, 568, 13744, 314346}},
    {"4kr2/8/8/8/b7/8/8/R3K2R w KQ - 0 1", {17, 304, 6575, 130088}},
    {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", {4, 60, 1435, 21253}},
    {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", {25, 320, 8103, 124431}},
    {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {26, 357, 9198, 142850}},
    {"r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", {44, 1494, 50509}},
    // En passant that would expose the king along the rank (set up by the last move, and reached in play).
    {"8/8/8/K1pP3r/8/8/8/4k3 w - c6 0 1", {5, 85, 537, 9803, 62649}},
    {"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", {18, 92, 1670, 10138, 185429, 1134888}},
    // En passant that takes the checking pawn, and one whose double step opens a check.
    {"8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", {9, 50, 379, 2369, 17879}},
    {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", {15, 126, 1928, 13931, 206379}},
    // Promotions with and without capture, for both sides, and a promotion out of check.
    {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", {24, 496, 9483, 182838}},
    {"2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", {11, 133, 1442, 19174, 266199}},
};

TEST(Perft, RuleCounts) {
    for (const auto& c : rulecases)
        expectcounts(c);
}
// Generating, making and taking back work in the fixed records: nothing is allocated per node.
TEST(Perft, AllocatesNothing) {
    auto p = makeposition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    ASSERT_TRUE(p);
    alloccount::start();
    const U64 leaves = perft(*p, 3);
    gen_all_captures(p->board, p->material, p->list);
    const int allocations = alloccount::stop();
    EXPECT_EQ(leaves, 97862u);
    EXPECT_EQ(allocations, 0);
}
} // namespace
