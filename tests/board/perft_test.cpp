// Leaf counts of the legal move tree against published values: the strongest check of generation and
// make/take-back together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"

namespace {
struct Position {
    cBoard board;
    cMaterial material;
    cHistory history;
    cMovelist list;
};

U64 perft(Position& p, int depth) {
    if (depth == 0) return 1;
    gen_all_moves(p.board, p.material, p.list, NullMove);
    const unsigned ply = p.board.ply;
    U64 n = 0;
    for (unsigned i = 0; i < p.list.movecount[ply]; ++i) {
        tMove m = p.list.moves[ply][i];
        if (!makemove(p.board, p.material, p.history, m)) n += perft(p, depth - 1);
        takemove(p.board, p.material, p.history);
    }
    return n;
}

struct PerftCase {
    const char* fen;
    std::vector<U64> counts; // depth 1, 2, ...
};

const PerftCase cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281, 4865609}},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862, 4085603}},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238, 674624, 11030083}},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467, 422333, 15833292}},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379, 2103487}},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", {46, 2079, 89890, 3894594}},
};

TEST(Perft, KnownCounts) {
    static Position p;
    for (const auto& c : cases) {
        ASSERT_TRUE(setepdposition(c.fen, p.board, p.material, p.history)) << c.fen;
        p.board.ply = 0;
        for (std::size_t d = 0; d < c.counts.size(); ++d)
            EXPECT_EQ(perft(p, static_cast<int>(d + 1)), c.counts[d]) << c.fen << " depth " << d + 1;
    }
}
} // namespace
