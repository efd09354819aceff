/*
 * Checks the material record against fixed numbers and against a rebuild from the board's squares.
 * Covered are piece counts and slot-ordered piece lists, the per-side material, big-piece and
 * piece-square sums, the pawn bitboards, the piece-square table, the insufficient-material rule,
 * the printed layout and position_check. Positions come from FEN strings through Position, and sq
 * turns square names into board indices. The incremental add, remove and move calls are applied
 * directly to a copy of the record, and the result is compared with setpiecelists run on the
 * board, whose squares must first be set to match.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/material.h"
#include "position_helpers.h"

namespace {
// A square name becomes a 0x88 index: rank digit times 16 plus file, so "e4" gives 3*16+4 = 0x34;
// the name is not checked.
constexpr unsigned sq(const char* name) { return unsigned(name[1] - '1') * 16 + unsigned(name[0] - 'a'); }

// The piece list of a code as square names, in slot order.
std::string listof(const cMaterial& m, unsigned piece) {
    std::string s;
    // Slots are numbered from 1, so a code with pcenum 0 gives an empty string.
    for (unsigned i = 1; i <= m.pcenum[piece]; ++i) {
        if (i > 1) s += ' ';
        s += printsquare(m.pcelist[piece][i]);
    }
    return s;
}

// The material record rebuilt from scratch for the board.
cMaterial rebuilt(const cBoard& b) {
    cMaterial m;
    // setpiecelists fills every field from the squares alone, which makes it the reference the
    // incremental updates are measured against.
    m.setpiecelists(b.squares);
    return m;
}
} // namespace

TEST(MaterialRecord, StartsZeroed) {
    const cMaterial m;
    EXPECT_TRUE(samematerial(m, cMaterial{}));
    // Codes run 0 to 12, with 0 for an empty square.
    for (unsigned p = 0; p < 13; ++p) {
        EXPECT_EQ(m.pcenum[p], 0u);
        for (unsigned s : m.pcelist[p])
            EXPECT_EQ(s, 0u);
    }
    EXPECT_EQ(m.material[cW] + m.material[cB] + m.bigpieces[cW] + m.bigpieces[cB], 0u);
    EXPECT_EQ(m.psqope[cW] | m.psqope[cB] | m.psqend[cW] | m.psqend[cB], 0);
    EXPECT_EQ(m.pawnbb[0] | m.pawnbb[1] | m.pawnbb[2], 0u);
}

TEST(MaterialRecord, StartPosition) {
    Position p(startfen);
    const cMaterial& m = p.material;
    // Index order is empty, then white and black pawns, knights, bishops, rooks, queens and kings,
    // each white code followed by its black one.
    const unsigned counts[13] = {0, 8, 8, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1};
    for (unsigned c = 0; c < 13; ++c)
        EXPECT_EQ(m.pcenum[c], counts[c]) << c;
    for (unsigned c = cW; c <= cB; ++c) {
        // Per side: 8*256 + 2*800 + 2*832 + 2*1280 + 2304 = 10176; the king adds nothing, as the
        // kings-only case below confirms.
        EXPECT_EQ(m.material[c], 8u * 256 + 2 * 800 + 2 * 832 + 2 * 1280 + 2304);
        EXPECT_EQ(m.bigpieces[c], 7u);
    }
    EXPECT_EQ(m.psqope[cW], m.psqope[cB]);
    EXPECT_EQ(m.psqend[cW], m.psqend[cB]);
    EXPECT_EQ(listof(m, pwN), "b1 g1");
    EXPECT_EQ(listof(m, pbP), "a7 b7 c7 d7 e7 f7 g7 h7");
    EXPECT_EQ(listof(m, pwK), "e1");
    EXPECT_EQ(listof(m, pbK), "e8");
    // Pawn bitboards use the 64-square index, so the white pawns on a2 to h2 are bits 8 to 15;
    // slot 0 belongs to no pawn and stays zero.
    EXPECT_EQ(m.pawnbb[pwP], 0x000000000000FF00ULL);
    EXPECT_EQ(m.pawnbb[pbP], 0x00FF000000000000ULL);
    EXPECT_EQ(m.pawnbb[0], 0u);
}

// Each piece row holds the opening values at the 0x88 square and the endgame values 128 further
// on.
TEST(PieceSquareTable, SpotValues) {
    const struct {
        unsigned piece;
        const char* square;
        int opening, endgame;
    } cases[] = {
        {pwP, "e4", 60, 36},    {pwP, "d4", 92, 36},     {pwP, "e2", -20, -12}, {pwP, "e7", 12, 108},
        {pwN, "g1", -108, -72}, {pwN, "a1", -260, -224}, {pwB, "d3", 16, 16},   {pwR, "d1", 8, 0},
        {pwQ, "d4", 0, 16},     {pwK, "g1", 48, -72},    {pwK, "e4", -96, 96},  {pbP, "e5", 60, 36},
        {pbK, "g8", 48, -72},   {pbN, "a8", -260, -224},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, piecechar(c.piece)) + c.square);
        EXPECT_EQ(cMaterial::psqt[c.piece][sq(c.square)], c.opening);
        EXPECT_EQ(cMaterial::psqt[c.piece][128 + sq(c.square)], c.endgame);
    }
}

TEST(PieceSquareTable, BlackCopiesWhiteAtTheMirroredSquareAndOffBoardIsZero) {
    // Only white codes are walked (w steps by 2), each checked against its black twin at w+1 on
    // the mirrored square; 0x88 squares off the board must hold 0 in both phases.
    for (unsigned s = 0; s < 128; ++s) {
        for (unsigned phase : {0u, 128u}) {
            EXPECT_EQ(cMaterial::psqt[pEmpty][phase + s], 0);
            for (unsigned w = pwP; w <= pwK; w += 2) {
                if (onboard(s))
                    EXPECT_EQ(cMaterial::psqt[w + 1][phase + sqrev[s]], cMaterial::psqt[w][phase + s])
                        << w << " " << s;
                else
                    EXPECT_TRUE(cMaterial::psqt[w][phase + s] == 0 && cMaterial::psqt[w + 1][phase + s] == 0)
                        << s;
            }
        }
    }
}

TEST(PieceSquareTable, RebuildingGivesTheSameTable) {
    int before[13][256];
    // The table is copied before init_psqt rebuilds it in place, so a second build must not change
    // any entry.
    std::copy(&cMaterial::psqt[0][0], &cMaterial::psqt[0][0] + 13 * 256, &before[0][0]);
    cMaterial::init_psqt();
    EXPECT_TRUE(std::equal(&before[0][0], &before[0][0] + 13 * 256, &cMaterial::psqt[0][0]));
}

TEST(DrawMaterial, Cases) {
    const struct {
        const char* fen;
        bool draw;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},     // kings only
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},  // a white pawn
        {"4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", false},  // a black pawn
        {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},  // bishop each
        {"4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", false}, // knight and bishop
        {"1nb1k3/8/8/8/8/8/8/4K3 w - - 0 1", false}, // the same for Black
        {"4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", true}, // two knights
        {"4k3/8/8/8/8/8/8/NN1NK3 w - - 0 1", true},  // any number of knights
        {"4kn2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},  // knight against bishop
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false}, // two white bishops
        {"2b1kb2/8/8/8/8/8/8/4K3 w - - 0 1", false}, // two black bishops
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},   // white rook
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", false},   // white queen
        {"r3k3/8/8/8/8/8/8/4K3 w - - 0 1", false},   // black rook
        {"3qk3/8/8/8/8/8/8/4K3 w - - 0 1", false},   // black queen
    };
    for (const auto& c : cases) {
        Position p(c.fen);
        EXPECT_EQ(p.material.drawmaterial(), c.draw) << c.fen;
    }
    // Kings count for nothing in material, so a kings-only position sums to 0 on both sides.
    Position kings(cases[0].fen);
    EXPECT_EQ(kings.material.material[cW], 0u);
    EXPECT_EQ(kings.material.material[cB], 0u);
}

TEST(PieceLists, RemoveMovesTheLastEntryIntoTheHoleAndAddAppends) {
    Position p(startfen);
    cMaterial& m = p.material;
    const cMaterial before = m;
    // c2 sits in slot 3; removing it moves h2 from the last slot (8) into the hole and zeroes slot
    // 8.
    m.removepiece(pwP, sq("c2"));
    EXPECT_EQ(listof(m, pwP), "a2 b2 h2 d2 e2 f2 g2");
    EXPECT_EQ(m.pcelist[pwP][8], 0u);
    EXPECT_EQ(m.material[cW], before.material[cW] - 256);
    // A pawn does not count among the big pieces, so bigpieces stays at 7.
    EXPECT_EQ(m.bigpieces[cW], 7u);
    // Neither the piece-square sums nor the pawn bitboards are touched.
    EXPECT_EQ(m.psqope[cW], before.psqope[cW]);
    EXPECT_EQ(m.pawnbb[pwP], before.pawnbb[pwP]);

    // Adding appends at the end, so c2 comes back last rather than in its old slot.
    m.addpiece(pwP, sq("c2"));
    EXPECT_EQ(listof(m, pwP), "a2 b2 h2 d2 e2 f2 g2 c2");
    EXPECT_EQ(m.material[cW], before.material[cW]);

    m.removepiece(pbN, sq("b8"));
    EXPECT_EQ(listof(m, pbN), "g8");
    // A knight does count: removing one drops Black from 7 to 6 and its material by 800.
    EXPECT_EQ(m.bigpieces[cB], 6u);
    EXPECT_EQ(m.material[cB], before.material[cB] - 800);
    m.addpiece(pbN, sq("c6"));
    EXPECT_EQ(listof(m, pbN), "g8 c6");
    EXPECT_EQ(m.bigpieces[cB], 7u);

    // Removing the last entry itself, and the last piece of a code.
    m.removepiece(pbN, sq("c6"));
    EXPECT_EQ(listof(m, pbN), "g8");
    // With c6 in the last slot, there is no entry to move into the hole; slot 2 is simply cleared.
    EXPECT_EQ(m.pcelist[pbN][2], 0u);
    m.removepiece(pwQ, sq("d1"));
    EXPECT_EQ(m.pcenum[pwQ], 0u);
    EXPECT_EQ(m.pcelist[pwQ][1], 0u);
}

TEST(PieceLists, MoveKeepsTheSlotAndIgnoresAMissingSquare) {
    Position p(startfen);
    cMaterial& m = p.material;
    // A move rewrites the slot in place, so c3 keeps b1's first slot.
    m.movepiece(pwN, sq("b1"), sq("c3"));
    EXPECT_EQ(listof(m, pwN), "c3 g1");
    const cMaterial before = m;
    // None of these three moves finds a matching piece on its from-square, or it goes from a
    // square to itself; none prints anything or changes the record.
    std::string out = captured([&] {
        m.movepiece(pwN, sq("b1"), sq("d2"));
        m.movepiece(pwQ, sq("e4"), sq("e5"));
        m.movepiece(pwQ, sq("d1"), sq("d1"));
    });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(samematerial(m, before));
    cMaterial empty;
    m = empty;
    // Square 0 is a1, but with no knights listed nothing matches, and the empty record stays
    // unchanged.
    m.movepiece(pwN, 0, sq("c3"));
    EXPECT_TRUE(samematerial(m, empty));
}

TEST(PieceLists, RemovingAMissingSquareReportsAndDumps) {
    Position p("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    const std::string dump = captured([&] { p.material.printmaterial(); });
    // Removing from a square the list does not hold prints a note naming the square and piece,
    // followed by the full dump printmaterial would give.
    const std::string out = captured([&] { p.material.removepiece(pwQ, 100); });
    EXPECT_EQ(out, "\n uhoh... sq 100 piece Q" + dump);
}

TEST(PieceSquareSums, IncrementalUpdatesMatchARebuild) {
    Position p(startfen);
    cMaterial& m = p.material;
    // e2-e4: the pawn's opening value goes from -20 to 60, its endgame value from -12 to 36.
    const int ope = m.psqope[cW], end = m.psqend[cW];
    m.movepsqt(pwP, sq("e2"), sq("e4"));
    EXPECT_EQ(m.psqope[cW], ope + 80);
    EXPECT_EQ(m.psqend[cW], end + 48);
    // movepsqt changes only the sums, so the board is updated by hand before the rebuild it is
    // compared with.
    p.board.setpiece(pEmpty, sq("e2"));
    p.board.setpiece(pwP, sq("e4"));
    EXPECT_EQ(m.psqope[cW], rebuilt(p.board).psqope[cW]);
    EXPECT_EQ(m.psqend[cW], rebuilt(p.board).psqend[cW]);

    // Take the black d-pawn off the board and put a black knight on d4.
    m.removepsqt(pbP, sq("d7"));
    m.addpsqt(pbN, sq("d4"));
    p.board.setpiece(pEmpty, sq("d7"));
    p.board.setpiece(pbN, sq("d4"));
    EXPECT_EQ(m.psqope[cB], rebuilt(p.board).psqope[cB]);
    EXPECT_EQ(m.psqend[cB], rebuilt(p.board).psqend[cB]);
    EXPECT_EQ(m.psqope[cW], rebuilt(p.board).psqope[cW]);
}

TEST(MaterialPrint, Layout) {
    Position p("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    // White's opening sum is -32 (pawn on e2 at -20 plus the king on e1). Each bitboard prints
    // rank 1 first, so the e2 pawn shows in the second row.
    const std::string expected =
        "\n Material lists : "
        "\nP  e2\np \nN \nn \nB \nb \nR \nr \nQ \nq \nK  e1\nk  e8"
        "\n          w  b"
        " \n pawns    1    0"
        "\n material \n  256    0"
        "\n psqope   -32\n  -12"
        "\n psqend   -12\n    0"
        "\n WP bitbrd : \n"
        "\n--------\n----x---\n--------\n--------\n--------\n--------\n--------\n--------\n"
        "\n BP bitbrd : \n"
        "\n--------\n--------\n--------\n--------\n--------\n--------\n--------\n--------\n";
    EXPECT_EQ(captured([&] { p.material.printmaterial(); }), expected);
}

TEST(PositionCheck, AcceptsAConsistentPositionAndNamesTheFirstDifference) {
    Position p("r3k2r/pp3ppp/2n5/3pP3/8/2N5/PP3PPP/R3K2R w KQkq d6 0 12");
    // A consistent position returns true and prints nothing.
    EXPECT_EQ(captured([&] { EXPECT_TRUE(position_check(p.board, p.material)); }), "");

    cMaterial wrong = p.material;
    wrong.material[cW] += 1;
    // Only the first difference found is printed, followed by a false return.
    EXPECT_EQ(captured([&] { EXPECT_FALSE(position_check(p.board, wrong)); }), "\n wmaterial false ");

    cBoard stale = p.board;
    stale.key ^= 1;
    EXPECT_EQ(captured([&] { EXPECT_FALSE(position_check(stale, p.material)); }),
              "\n real key = " + std::to_string(p.board.key) + " key fail !!\n hash key error ");

    // The lists may hold their squares in any order.
    cMaterial reordered = p.material;
    // Swapping two pawn slots still passes, because list order is not part of consistency.
    std::swap(reordered.pcelist[pwP][1], reordered.pcelist[pwP][5]);
    EXPECT_TRUE(position_check(p.board, reordered));
}
