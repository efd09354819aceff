/*
 * Checks three evaluation terms in isolation against hand-counted values: rook and queen placement
 * into pos, trapped and blocked pieces into blo, and undeveloped minors into dev. For each case
 * checkterm builds the position, clears a fresh evaluator, runs only that term and compares both
 * colours in both phases of the named block. For opening-only terms the endgametoo flag demands 0
 * in the endgame elements.
 */
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "position.h"

namespace {
struct sTermCase {
    const char* what;
    const char* fen;
    // Each is that colour's own total, so a black penalty shows as a negative black value, not as
    // a positive white one.
    int white, black; // the colour's block value
};

// The opening elements hold the case's values; the endgame elements the same or, for opening-only
// terms, 0.
void expectblock(const int (&block)[2][2], const sTermCase& c, bool endgametoo) {
    EXPECT_EQ(block[cW][OPE], c.white) << c.what;
    EXPECT_EQ(block[cB][OPE], c.black) << c.what;
    EXPECT_EQ(block[cW][END], endgametoo ? c.white : 0) << c.what;
    EXPECT_EQ(block[cB][END], endgametoo ? c.black : 0) << c.what;
}

// Runs one term on cleared blocks for each case's position and checks the block it writes.
template <std::size_t N, typename Term>
void checkterm(const sTermCase (&cases)[N], Term term, int (cEval::*block)[2][2], bool endgametoo) {
    for (const auto& c : cases) {
        Position p(c.fen);
        cEval e;
        // Clearing first leaves the block holding this term's contribution alone.
        e.reset_all_arrays();
        term(e, p);
        // The member pointer selects which 2×2 block is compared, so one helper serves pos, blo
        // and dev.
        expectblock(e.*block, c, endgametoo);
    }
}

// Per the cases, an open file is worth 24 and a half-open one 16. On its seventh rank a rook gets
// 48 and a queen 32, but only with an enemy pawn on that rank or the enemy king on its back rank.
// Two rooks on the open seventh give 2 × (24 + 48) = 144.
const sTermCase rookqueencases[] = {
    {"rook on an open file", "k7/8/8/8/8/8/8/4R1K1 w - - 0 1", 24, 0},
    {"rook on a half-open file", "4k3/4p3/8/8/8/8/8/4R1K1 w - - 0 1", 16, 0},
    {"rook behind its own pawn", "4k3/8/8/8/8/8/4P3/4R1K1 w - - 0 1", 0, 0},
    {"rook on the seventh with a pawn there", "8/R6p/6k1/8/8/8/P7/6K1 w - - 0 1", 48, 0},
    {"rook on the seventh, king on the eighth", "6k1/R7/8/8/8/8/P7/6K1 w - - 0 1", 48, 0},
    {"rook on the seventh, king on the sixth", "8/R7/6k1/8/8/8/P7/6K1 w - - 0 1", 0, 0},
    {"two rooks on the open seventh", "6k1/RR6/8/8/8/8/8/6K1 w - - 0 1", 2 * (24 + 48), 0},
    {"black rook on an open file", "4r1k1/8/8/8/8/8/8/4K3 w - - 0 1", 0, 24},
    {"black rook on the second, king on the first", "6k1/p7/8/8/8/8/r7/6K1 w - - 0 1", 0, 48},
    {"black rook on the second with a pawn there", "6k1/p7/8/8/6K1/8/r6P/8 w - - 0 1", 0, 48},
    {"queen on the seventh, king on the eighth", "6k1/Q7/8/8/8/8/8/6K1 w - - 0 1", 32, 0},
    {"queen on the seventh, king on the sixth", "8/Q7/6k1/8/8/8/8/6K1 w - - 0 1", 0, 0},
    {"black queen on the second with a pawn there", "6k1/8/8/8/6K1/8/q6P/8 w - - 0 1", 0, 32},
};

TEST(RookQueenTerms, FileAndSeventhRankBonuses) {
    checkterm(
        rookqueencases,
        [](cEval& e, Position& p) {
            e.score_rooks(p.board, p.material);
            // Both terms add into pos and count equally in both phases, hence endgametoo is true.
            e.score_queens(p.board, p.material);
        },
        &cEval::pos, true);
}

// Per the cases, a bishop on a7, h7, a6 or h6 shut in by an enemy pawn, or a corner rook penned by
// its own king, costs 256. A d or e pawn blocked on its second rank by its own minor costs 128.
// The last case sums the a7 bishop and the a1 rook to -512, and its knight behind the e2 pawn
// costs nothing.
const sTermCase blockedcases[] = {
    {"bishop a7, pawn b6", "4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1", -256, 0},
    {"bishop h7, pawn g6", "4k3/7B/6p1/8/8/8/8/4K3 w - - 0 1", -256, 0},
    {"bishop a6, pawn b5", "4k3/8/B7/1p6/8/8/8/4K3 w - - 0 1", -256, 0},
    {"bishop h6, pawn g5", "4k3/8/7B/6p1/8/8/8/4K3 w - - 0 1", -256, 0},
    {"black bishop a2, pawn b3", "4k3/8/8/8/8/1P6/b7/4K3 w - - 0 1", 0, -256},
    {"black bishop h2, pawn g3", "4k3/8/8/8/8/6P1/7b/4K3 w - - 0 1", 0, -256},
    {"black bishop a3, pawn b4", "4k3/8/8/8/1P6/b7/8/4K3 w - - 0 1", 0, -256},
    {"black bishop h3, pawn g4", "4k3/8/8/8/6P1/7b/8/4K3 w - - 0 1", 0, -256},
    {"king c1, rook a1", "4k3/8/8/8/8/8/8/R1K5 w - - 0 1", -256, 0},
    {"king b1, rook a1", "4k3/8/8/8/8/8/8/RK6 w - - 0 1", -256, 0},
    {"king c1, rook b1", "4k3/8/8/8/8/8/8/1RK5 w - - 0 1", -256, 0},
    {"king g1, rook h1", "4k3/8/8/8/8/8/8/6KR w - - 0 1", -256, 0},
    {"king f1, rook g1", "4k3/8/8/8/8/8/8/5KR1 w - - 0 1", -256, 0},
    {"black king b8, rook a8", "rk6/8/8/8/8/8/8/4K3 w - - 0 1", 0, -256},
    {"black king g8, rook h8", "6kr/8/8/8/8/8/8/4K3 w - - 0 1", 0, -256},
    {"pawn d2, bishop d3", "4k3/8/8/8/8/3B4/3P4/4K3 w - - 0 1", -128, 0},
    {"pawn e2, knight e3", "4k3/8/8/8/8/4N3/4P3/4K3 w - - 0 1", -128, 0},
    {"black pawn d7, knight d6", "4k3/3p4/3n4/8/8/8/8/4K3 w - - 0 1", 0, -128},
    {"black pawn e7, bishop e6", "4k3/4p3/4b3/8/8/8/8/4K3 w - - 0 1", 0, -128},
    {"castled king, rook freed", "4k3/8/8/8/8/8/8/5RK1 w - - 0 1", 0, 0},
    {"pattern of the wrong colours", "4k3/b7/1P6/8/8/3n4/3P4/4K3 w - - 0 1", 0, 0},
    {"two patterns of one side", "4k3/B7/1p6/8/8/8/4P3/R1K1N3 w - - 0 1", -512, 0},
};

TEST(BlockedTerms, EachPatternCostsItsWeightOnceInTheOpening) {
    checkterm(
        blockedcases, [](cEval& e, Position& p) { e.score_blocked(p.board); }, &cEval::blo, false);
}

// Per the cases, each minor on its home square costs 32, and 32 more once the queen has left home.
// Three minors home with the queen away give 3 × 32 + 3 × 32 = 192.
const sTermCase developmentcases[] = {
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", -128, -128},
    {"b1 knight home, queen away", "4k3/8/8/8/8/8/2Q5/1N2K3 w - - 0 1", -64, 0},
    {"b1 knight home, queen home", "4k3/8/8/8/8/8/8/1N1QK3 w - - 0 1", -32, 0},
    {"all minors out, queen away", "4k3/8/8/8/8/2NB4/2Q5/4K3 w - - 0 1", 0, 0},
    {"three minors home, queen away", "4k3/8/8/8/8/8/8/2B1KBN1 w - - 0 1", -3 * 32 - 3 * 32, 0},
    {"black g8 knight home, queen away", "4k1n1/4q3/8/8/8/8/8/4K3 w - - 0 1", 0, -64},
    {"pieces of the other colour", "4k1N1/8/8/8/8/8/8/1n2K3 w - - 0 1", 0, 0},
};

TEST(DevelopmentTerm, MinorsAtHomeAndAnEarlyQueen) {
    checkterm(
        developmentcases, [](cEval& e, Position& p) { e.score_development(p.board); }, &cEval::dev, false);
}
} // namespace
