/*
 * Checks the fixed board tables against values recomputed here: the 0x88 square layout with its
 * off-board entries, the castling-right masks, the piece property arrays, each piece's step list
 * and the reading and printing of squares, files and ranks. Loops walk all 128 indices or every
 * piece code, and SCOPED_TRACE names the index, so the trace shows which entry is wrong.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/tables.h"
#include "position_helpers.h"

namespace {
// On the 0x88 board a square is real only when bit 3 (file 8 or more) and bit 7 are both clear;
// 0x78, rank 7 file 8, is off.
bool isboard(int s) { return (s & 0x88) == 0; }
} // namespace

TEST(SquareTables, MatchRankAndFileOfEverySquare) {
    for (int s = 0; s < 128; ++s) {
        SCOPED_TRACE(s);
        // A square is rank * 16 + file: 0x24 is rank 2, file 4, named e3.
        const int r = s / 16, f = s % 16;
        if (isboard(s)) {
            EXPECT_EQ(ranks[s], r);
            EXPECT_EQ(files[s], f);
            EXPECT_EQ(squareto64[s], r * 8 + f);
            // sqrev mirrors the rank and keeps the file: e2, 0x14, maps to 6 * 16 + 4 = 0x64, e7,
            // and mapping twice gives back e2.
            EXPECT_EQ(sqrev[s], (7 - r) * 16 + f);
            EXPECT_EQ(sqrev[sqrev[s]], s);
            EXPECT_EQ(squarefrom64[squareto64[s]], s);
            EXPECT_EQ(sqrstr[s], (std::string{char('a' + f), char('1' + r)}));
            EXPECT_EQ(printsquare(s), sqrstr[s]);
            EXPECT_EQ(fr2sq(f, r), unsigned(s));
        } else {
            // Off-board entries hold 16, 0 and "?", so squareto64 of such a square reads the same
            // 0 as a1.
            EXPECT_EQ(ranks[s], 16);
            EXPECT_EQ(files[s], 16);
            EXPECT_EQ(squareto64[s], 0);
            EXPECT_EQ(sqrev[s], 0);
            EXPECT_EQ(sqrstr[s], "?");
            EXPECT_EQ(printsquare(s), "?");
        }
    }
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(squareto64[squarefrom64[i]], i);
    // h8 is 7 * 16 + 7 = 119, the largest board square.
    EXPECT_EQ(fr2sq(7, 7), 119u);
    EXPECT_EQ(fr2sq(0, 0), 0u);
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(rankrev[r], 7 - r);
}

TEST(SquareTables, CastleBitsClearTheRightsOfKingAndRookSquares) {
    const struct {
        int sq;
        int bits;
    } corners[] = {{0x00, 11}, {0x04, 3}, {0x07, 7}, {0x70, 14}, {0x74, 12}, {0x77, 13}};
    // All other board squares hold 15 and all off-board squares 0. With the checks below, the
    // corner values give CastleWQ 4, CastleWK 8, CastleBQ 1 and CastleBK 2, so e1 holds 15 - 12 =
    // 3.
    for (int s = 0; s < 128; ++s) {
        int expected = isboard(s) ? 15 : 0;
        for (auto c : corners)
            if (c.sq == s) expected = c.bits;
        EXPECT_EQ(castlebits[s], expected) << s;
    }
    // Each special square keeps exactly the rights its pieces do not carry.
    EXPECT_EQ(castlebits[0x00], 15 - int(CastleWQ));
    EXPECT_EQ(castlebits[0x07], 15 - int(CastleWK));
    EXPECT_EQ(castlebits[0x04], 15 - int(CastleWK | CastleWQ));
    EXPECT_EQ(castlebits[0x70], 15 - int(CastleBQ));
    EXPECT_EQ(castlebits[0x77], 15 - int(CastleBK));
    EXPECT_EQ(castlebits[0x74], 15 - int(CastleBK | CastleBQ));
}

TEST(PieceTables, PropertiesByCode) {
    EXPECT_EQ(iscolour[pEmpty], int(cNone));
    EXPECT_EQ(isslide[pEmpty], 0);
    EXPECT_EQ(isbigpiece[pEmpty], 0);
    // White pieces have odd codes and black pieces even ones, and piecechar indexes
    // ".PpNnBbRrQqKk", so the codes run pawn, knight, bishop, rook, queen, king, white before
    // black.
    for (unsigned p = pwP; p <= pbK; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(iscolour[p], int(p % 2 == 1 ? cW : cB));
        const bool slider = p == pwB || p == pbB || p == pwR || p == pbR || p == pwQ || p == pbQ;
        EXPECT_EQ(isslide[p], slider ? 1 : 0);
        // Big pieces are the knights and the sliders; pawns and kings are not.
        EXPECT_EQ(isbigpiece[p], slider || p == pwN || p == pbN ? 1 : 0);
        EXPECT_EQ(piecechar(p), std::string(".PpNnBbRrQqKk")[p]);
    }
    EXPECT_EQ(piecechar(pEmpty), '.');
    EXPECT_EQ(colourchar(cW), 'w');
    EXPECT_EQ(colourchar(cB), 'b');
    for (unsigned c = cW; c <= cB; ++c) {
        EXPECT_EQ(iscolour[kings[c]], int(c));
        EXPECT_EQ(iscolour[pawns[c]], int(c));
        for (unsigned p : sliders[c])
            EXPECT_TRUE(isslide[p] && iscolour[p] == int(c));
        for (unsigned p : nonattsliders[c])
            EXPECT_TRUE(!isslide[p] && iscolour[p] == int(c));
    }
    EXPECT_EQ(piecevals[pwK], 29491200);
    EXPECT_EQ(pcebits[pwP], 1);
    EXPECT_EQ(pcebits[pbP], 2);
}

// The step lists against the moves of each piece on an empty board: a knight jumps (1,2), a bishop
// steps diagonally, a rook orthogonally, queen and king both.
TEST(PieceTables, StepListsHoldExactlyTheGeometricSteps) {
    // Reads a zero-terminated list; 0 can mark the end because no step is 0.
    auto steps = [](const int* list) {
        std::vector<int> v;
        for (; *list; ++list)
            v.push_back(*list);
        return v;
    };
    // Collects each offset dr * 16 + df within two ranks and files whose absolute distances pass
    // pred; the knight's test |dr| * |df| == 2 keeps 8 offsets, such as 2 * 16 + 1 = 33.
    auto allsteps = [](auto pred) {
        std::vector<int> v;
        for (int dr = -2; dr <= 2; ++dr)
            for (int df = -2; df <= 2; ++df)
                if (pred(dr < 0 ? -dr : dr, df < 0 ? -df : df)) v.push_back(dr * 16 + df);
        std::sort(v.begin(), v.end());
        return v;
    };
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const auto knight = allsteps([](int r, int f) { return r * f == 2; });
    const auto bishop = allsteps([](int r, int f) { return r == 1 && f == 1; });
    const auto rook = allsteps([](int r, int f) { return r + f == 1; });
    const auto queen = allsteps([](int r, int f) { return r <= 1 && f <= 1 && r + f > 0; });
    EXPECT_EQ(sorted(steps(dirN)), knight);
    EXPECT_EQ(sorted(steps(dirB)), bishop);
    EXPECT_EQ(sorted(steps(dirR)), rook);
    EXPECT_EQ(sorted(steps(dirQ)), queen);
    // The pawn lists are compared unsorted, so their order is fixed: the two diagonal steps first,
    // then the forward step, with black's the negatives of white's.
    EXPECT_EQ(steps(dirwP), (std::vector<int>{15, 17, 16}));
    EXPECT_EQ(steps(dirbP), (std::vector<int>{-17, -15, -16}));
    // Codes 0, 1 and 2 have no entry here, and the pawns' lists come from dirPawn; queens and
    // kings share dirQ.
    const int* expected[13] = {nullptr, nullptr, nullptr, dirN, dirN, dirB, dirB,
                               dirR,    dirR,    dirQ,    dirQ, dirQ, dirQ};
    for (int p = 0; p < 13; ++p)
        EXPECT_EQ(dirPieces[p], expected[p]) << p;
    EXPECT_EQ(dirPawn[pwP], dirwP);
    EXPECT_EQ(dirPawn[pbP], dirbP);
    EXPECT_EQ(dirPawn[0], nullptr);
}

TEST(SquareText, Str2sqCases) {
    const struct {
        std::string text;
        unsigned sq;
    } cases[] = {
        {"e3", 0x24}, {"e3e4", 0x24}, {"a1", 0},  {"h8", 119}, {"e", 128},  {"", 128},
        {"i1", 128},  {"e9", 128},    {"?", 128}, {"??", 128}, {"E3", 128}, {"3e", 128},
    };
    // Only the first two characters count, so "e3e4" reads as e3; upper case, swapped order, short
    // text or an off-board name give 128, one past the last 0x88 index.
    for (const auto& c : cases)
        EXPECT_EQ(str2sq(c.text), c.sq) << '"' << c.text << '"';
    // Every board square's name reads back as that square.
    for (unsigned s = 0; s < 128; ++s) {
        if (!isboard(s)) continue;
        EXPECT_EQ(str2sq(sqrstr[s]), s);
    }
}

TEST(SquareText, CharToFileAndRank) {
    for (char c = 'a'; c <= 'h'; ++c)
        EXPECT_EQ(chartofile(c), unsigned(c - 'a'));
    for (char c = '1'; c <= '8'; ++c)
        EXPECT_EQ(chartorank(c), unsigned(c - '1'));
    const struct {
        bool file;
        char c;
        std::string message;
    } bad[] = {
        {true, 'A', "file error A "},  {true, 'i', "file error i "},  {true, '1', "file error 1 "},
        {false, '9', "rank error 9 "}, {false, '0', "rank error 0 "}, {false, 'a', "rank error a "},
    };
    for (const auto& b : bad) {
        unsigned result = 0;
        // A bad character prints an error that names it and returns 9; captured collects what the
        // call prints.
        EXPECT_EQ(captured([&] { result = b.file ? chartofile(b.c) : chartorank(b.c); }), b.message);
        EXPECT_EQ(result, 9u) << b.c;
    }
}
