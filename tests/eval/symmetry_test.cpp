#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/legal.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "position.h"

namespace {
// Positions with every term in play: castling rights, en passant, blocked and trapped pieces,
// rooks and queens on the seventh, passers, pawnless and drawn material.
const char* const variedfens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R b KQ - 3 8",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
    "6k1/1R3ppp/8/8/8/8/q4PPP/6K1 w - - 0 1",
    "4k3/B7/1p6/7b/6P1/3N4/3P4/R1K5 b - - 0 1",
    "rk5r/1pp5/8/8/8/8/8/6KR w - - 0 1",
    "8/4P3/8/8/8/8/3p4/4K2k w - - 0 1",
    "4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
    "4kb2/8/8/8/8/8/8/1N2K1N1 b - - 0 1",
    "2kr3r/pp1q1ppp/2n1b3/2p1p3/4P3/2NPBN2/PPPQ1PPP/R3K2R w KQ - 0 1",
};

int scoreof(const cBoard& board, const cMaterial& material) {
    cEval e;
    e.init_opt();
    return e.eval(board, material, sharedpawntable());
}

// The mirror image (board flipped, colours and side exchanged) scores the same for its side to move,
// and the same position with the other side to move scores the negation.
void expectsymmetric(const cBoard& board, const cMaterial& material, const std::string& where) {
    const int s = scoreof(board, material);
    cBoard mb = board;
    cMaterial mm = material;
    cHistory mh;
    mirrorboard(mb, mm, mh);
    EXPECT_EQ(scoreof(mb, mm), s) << where << " mirrored";
    cBoard flipped = board;
    flipped.setside(board.side ^ 1);
    EXPECT_EQ(scoreof(flipped, material), -s) << where << " side flipped";
    cEval e;
    EXPECT_EQ(e.lazyeval(mb, mm), e.lazyeval(board, material)) << where << " lazy mirrored";
}

struct sWalk {
    Position position;
    std::string line;
    long checked = 0;
};

// Checks every position of the legal move tree down to the depth.
void walk(sWalk& w, int depth) {
    expectsymmetric(w.position.board, w.position.material, w.line);
    ++w.checked;
    if (depth == 0 || ::testing::Test::HasFailure()) return;
    cBoard& board = w.position.board;
    gen_all_moves(board, w.position.material, w.position.list, NullMove);
    visitlegalmoves(board, w.position.material, w.position.history, w.position.list, [&](tMove m) {
        const std::size_t keep = w.line.size();
        w.line += ' ';
        w.line += std::to_string(m);
        walk(w, depth - 1);
        w.line.resize(keep);
    });
}

TEST(Symmetry, EveryPositionOfAShortWalk) {
    for (const char* fen : variedfens) {
        sWalk w{.position = Position(fen), .line = fen};
        walk(w, 3);
        EXPECT_GT(w.checked, 1) << fen;
    }
}
} // namespace
