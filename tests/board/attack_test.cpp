/*
 * Tests attack detection on the 16-wide board, where a square is rank * 16 + file and onboard
 * rejects the other half of the 128 indices. The delta tables bitsfromdelta and stepfromdelta are
 * read at 128 plus the square difference and checked at spot entries. isattack is checked on
 * hand-picked cases and against a plain board walk on every square of several positions. incheck
 * is checked with and without a king, and the two attack diagrams are compared as captured output.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/attack.h"
#include "position_helpers.h"

namespace {
// Sixteen indices per rank, so "e4" gives 3 * 16 + 4 = 52 and "a8" gives 7 * 16 + 0 = 112.
constexpr unsigned sq(const char* name) { return unsigned(name[1] - '1') * 16 + unsigned(name[0] - 'a'); }

// Whether a piece of the side attacks the target, by walking the board from the target outwards.
bool naiveattack(const cBoard& b, unsigned side, unsigned target) {
    // The onboard test comes first in the &&, so squares is read only at an on-board index.
    auto owns = [&](unsigned s, unsigned piece) { return onboard(s) && b.squares[s] == piece; };
    // Every piece but the pawn is the white code plus side; the pawn of each colour is picked
    // directly.
    const unsigned pawn = side == cW ? pwP : pbP, knight = pwN + side, bishop = pwB + side, rook = pwR + side,
                   queen = pwQ + side, king = pwK + side;
    // A pawn attacks the target from one rank behind it, on a neighbouring file.
    const int back = side == cW ? -16 : 16;
    // Target e5 is 4 * 16 + 4 = 68 and back is -16, so the squares tried are 51 and 53 (d4 and
    // f4), where a white pawn attacks e5.
    for (int df : {-1, 1})
        if (owns(target + back + df, pawn)) return true;
    // A difference of 31 or 33 is two ranks and one file; 14 or 18 is one rank and two files. Each
    // is tried in both signs.
    for (int d : {31, 33, 14, 18, -33, -31, -14, -18})
        if (owns(target + d, knight)) return true;
    // The king steps are the same eight directions as the slider rays, so one loop checks the
    // adjacent king and then walks the ray.
    for (int d : {-1, 1, 16, -16, 15, 17, -17, -15}) {
        if (owns(target + d, king)) return true;
        const bool diagonal = d == 15 || d == 17 || d == -17 || d == -15;
        // The walk stops at the board edge or at the first piece; only a queen, or a bishop on a
        // diagonal or a rook on a line, met first attacks the target.
        for (unsigned s = target + d; onboard(s); s += d) {
            const unsigned p = b.squares[s];
            if (p == queen || p == (diagonal ? bishop : rook)) return true;
            if (p != pEmpty) break;
        }
    }
    return false;
}
} // namespace

// Entries +17 and -17 share 8|32|64 but differ in 1 and 2, so the table tells the two diagonals
// apart. Bit 64 appears only for single steps (16, ±17) and not for 32, 3 or 7 * 16. The 33 entry
// holds 4 alone, and 19 holds nothing.
TEST(AttackTables, SpotEntries) {
    EXPECT_EQ(bitsfromdelta[128], 0);
    EXPECT_EQ(stepfromdelta[128], 0);
    EXPECT_EQ(bitsfromdelta[128 + 16], 16 | 32 | 64);
    EXPECT_EQ(bitsfromdelta[128 + 17], 1 | 8 | 32 | 64);
    EXPECT_EQ(bitsfromdelta[128 - 17], 2 | 8 | 32 | 64);
    EXPECT_EQ(bitsfromdelta[128 + 33], 4);
    EXPECT_EQ(bitsfromdelta[128 + 7 * 16], 16 | 32);
    EXPECT_EQ(stepfromdelta[128 + 7 * 16], 16);
    EXPECT_EQ(stepfromdelta[128 - 7 * 17], -17);
    EXPECT_EQ(stepfromdelta[128 + 33], 33);
    EXPECT_EQ(bitsfromdelta[128 + 32], 16 | 32);
    EXPECT_EQ(bitsfromdelta[128 + 3], 16 | 32);
    EXPECT_EQ(bitsfromdelta[128 + 19], 0);
}

TEST(IsAttack, Cases) {
    const struct {
        const char* fen;
        unsigned side;
        const char* square;
        bool attacked;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", cW, "a8", true},
        {"4k3/8/8/P7/8/8/8/R3K3 w - - 0 1", cW, "a8", false}, // own piece between
        {"4k3/8/8/p7/8/8/8/R3K3 w - - 0 1", cW, "a8", false}, // other piece between
        {"4k3/8/8/p7/8/8/8/R3K3 w - - 0 1", cW, "a5", true},  // the blocker itself
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", cW, "d5", true},
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", cW, "f5", true},
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", cW, "e5", false}, // a push is no attack
        {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", cB, "d4", true},
        {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", cB, "f4", true},
        {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", cB, "e4", false},
        {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", cB, "d6", false},       // not backwards
        {"4k3/8/8/8/8/BBB5/BNB5/RRR1K3 w - - 0 1", cW, "c4", true}, // a knight jumps
        {"4k3/8/8/8/8/8/3N4/4K3 w - - 0 1", cW, "d2", true},        // defended by the king
        {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", cW, "e1", false},        // no piece attacks itself
        {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", cW, "h8", true},
        {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", cW, "h7", false},
        {"4k3/8/8/8/8/8/8/4K2Q w - - 0 1", cW, "a8", true},
        {"4k3/8/8/8/8/8/8/4K2Q w - - 0 1", cW, "a1", false}, // the king blocks the rank
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", cB, "e7", true},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", cB, "e6", false},
    };
    // The FEN and square name go into the failure message, so the failing row of the table can be
    // found.
    for (const auto& c : cases) {
        Position p(c.fen);
        EXPECT_EQ(isattack(p.board, p.material, c.side, sq(c.square)), c.attacked)
            << c.fen << " " << c.square;
    }
}

// Every on-board square of each position is checked for both sides against naiveattack. The 64
// off-board indices of the 128 are skipped.
TEST(IsAttack, AgreesWithABoardWalkOnEverySquare) {
    const std::string fens[] = {
        startfen,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "1q2k2r/8/3b4/2pP4/1n6/7B/6N1/R3K1R1 b - - 0 1",
        "7k/8/8/8/8/8/8/Q3K2R b - - 0 1",
    };
    for (const auto& fen : fens) {
        Position p(fen);
        for (unsigned side : {cW, cB}) {
            for (unsigned s = 0; s < 128; ++s) {
                if (!onboard(s)) continue;
                EXPECT_EQ(isattack(p.board, p.material, side, s), naiveattack(p.board, side, s))
                    << fen << " side " << side << " " << printsquare(s);
            }
        }
    }
}

// A knight of either colour on e4 stands between the queen on e8 and the king on e1, so there is
// no check. The rook on f1 is not on the file of the king on e8.
TEST(InCheck, Cases) {
    const struct {
        const char* fen;
        unsigned side;
        bool check;
    } cases[] = {
        {"4q2k/8/8/8/8/8/8/4K3 w - - 0 1", cW, true},    {"4q2k/8/8/8/4N3/8/8/4K3 w - - 0 1", cW, false},
        {"4q2k/8/8/8/4n3/8/8/4K3 w - - 0 1", cW, false}, {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", cW, false},
        {"4k3/8/5N2/8/8/8/8/4K3 b - - 0 1", cB, true},   {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", cB, false},
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", cB, false},   {startfen.c_str(), cW, false},
    };
    for (const auto& c : cases) {
        Position p(c.fen);
        EXPECT_EQ(incheck(p.board, p.material, c.side), c.check) << c.fen;
    }
}

// A king list that is empty leaves slot 1 at 0, so the test looks at a1.
TEST(InCheck, WithoutAKingLooksAtA1) {
    cBoard b;
    b.setpiece(pbR, sq("a8"));
    cMaterial m;
    m.setpiecelists(b.squares);
    EXPECT_TRUE(incheck(b, m, cW));
    // The knight on a4 stands between the rook on a8 and a1, so the file is blocked.
    b.setpiece(pwN, sq("a4"));
    // The piece lists are rebuilt after each board change, because incheck reads the king's square
    // from the material lists.
    m.setpiecelists(b.squares);
    EXPECT_FALSE(incheck(b, m, cW));
}

// Both diagrams print rank 8 first. The first marks with y each square a knight on d4 can reach.
// The second marks with a each square black attacks: the rook on b2 covers the b file and the
// second rank up to a2, and the king on h8 covers g8, g7 and h7, while its own square is not
// marked.
TEST(AttackPrint, DiagramsOfTheTableAndOfAPosition) {
    const std::string knightd4 = "\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  .  y  .  y  .  .  .\n"
                                 "  .  y  .  .  .  y  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  y  .  .  .  y  .  .\n"
                                 "  .  .  y  .  y  .  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "\n";
    EXPECT_EQ(captured([] { printattboard(pwN, sq("d4")); }), knightd4);

    Position p("7k/8/8/8/8/8/1r6/K7 w - - 0 1");
    const std::string rookb2 = "\n"
                               "  .  a  .  .  .  .  a  .\n"
                               "  .  a  .  .  .  .  a  a\n"
                               "  .  a  .  .  .  .  .  .\n"
                               "  .  a  .  .  .  .  .  .\n"
                               "  .  a  .  .  .  .  .  .\n"
                               "  .  a  .  .  .  .  .  .\n"
                               "  a  .  a  a  a  a  a  a\n"
                               "  .  a  .  .  .  .  .  .\n"
                               "\n";
    EXPECT_EQ(captured([&] { printsquaresatt(p.board, p.material, cB); }), rookb2);
}
