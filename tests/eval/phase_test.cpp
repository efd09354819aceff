/*
 * Checks gamephase, which maps the material to a phase from 0 with everything on the board to 256
 * with only kings and knights, and blendscore, which mixes an opening and an endgame total by that
 * phase. In the cases a pawn or bishop uses one step of 24, a rook two and a queen four, and the
 * result is rounded to nearest. For example, 8 pawns leave 16 steps: 256 × 16 / 24 = 170.67, which
 * is expected as 171. Knights leave the phase unchanged, and material worth 24 steps or more gives
 * 0.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "eval/eval.h"
#include "position.h"

namespace {
struct sCounts {
    unsigned pawns, bishops, rooks, queens, knights;
    int phase;
};

TEST(Phase, FromPawnsBishopsRooksAndQueens) {
    const sCounts cases[] = {
        {0, 0, 0, 0, 0, 256}, {4, 0, 0, 0, 0, 213}, {8, 0, 0, 0, 0, 171}, {12, 0, 0, 0, 0, 128},
        {16, 0, 0, 0, 0, 85}, {16, 4, 0, 0, 0, 43}, {20, 0, 0, 0, 0, 43}, {23, 0, 0, 0, 0, 11},
        {0, 0, 2, 0, 0, 213}, {0, 0, 0, 1, 0, 213}, {0, 2, 1, 0, 0, 213}, {0, 0, 0, 0, 4, 256},
        {16, 4, 4, 2, 4, 0},  {16, 0, 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        // Value-initialised, so every count not set below is zero.
        cMaterial m{};
        // Split each kind between the colours; the phase only sees the totals.
        m.pcenum[pwP] = c.pawns / 2 + c.pawns % 2;
        m.pcenum[pbP] = c.pawns / 2;
        m.pcenum[pwB] = c.bishops / 2 + c.bishops % 2;
        m.pcenum[pbB] = c.bishops / 2;
        m.pcenum[pwR] = c.rooks;
        m.pcenum[pwQ] = c.queens / 2 + c.queens % 2;
        m.pcenum[pbQ] = c.queens / 2;
        m.pcenum[pwN] = c.knights;
        EXPECT_EQ(gamephase(m), c.phase) << c.pawns << " pawns " << c.bishops << " bishops " << c.rooks
                                         << " rooks " << c.queens << " queens " << c.knights << " knights";
    }
}

TEST(Phase, OfPositions) {
    const struct {
        const char* fen;
        int phase;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 85},
        {"r3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 213},
        {"1n2k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 256},
    };
    for (const auto& c : cases) {
        Position p(c.fen);
        EXPECT_EQ(gamephase(p.material), c.phase) << c.fen;
    }
}

// The expected values are (ope × (256 − phase) + end × phase) / 256, truncated toward zero,
// negated for cB, then held within ±32567. For example, -3 at phase 128 gives -1.5, which
// truncates to -1, and to 1 for black.
TEST(Blend, TruncatesTowardZeroSignsForBlackAndClamps) {
    const struct {
        std::int64_t ope, end;
        int phase;
        unsigned side;
        int expected;
    } cases[] = {
        {-3, 0, 128, cW, -1},
        {-3, 0, 128, cB, 1},
        {3, 0, 128, cW, 1},
        {100, 200, 0, cW, 100},
        {100, 200, 256, cW, 200},
        {100, 200, 128, cB, -150},
        {32567, 32567, 85, cW, 32567},
        {32568, 32568, 85, cW, 32567},
        {32568, 32568, 85, cB, -32567},
        {-40000, 0, 0, cW, -32567},
        // Totals beyond 32 bits blend exactly before the clamp.
        {3000000000LL, -3000000000LL, 128, cW, 0},
        {3000000000LL, 3000000000LL, 200, cB, -32567},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blendscore(c.ope, c.end, c.phase, c.side), c.expected)
            << c.ope << " " << c.end << " phase " << c.phase << " side " << c.side;
}
} // namespace
