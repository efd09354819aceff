/*
 * Checks the precomputed 64-square masks, where square j is rank * 8 + file and bit j, against
 * sets built by brute force from rank and file predicates, then at spot values. Also tests the bit
 * scans LSB, MSB and POP, where POP returns the lowest index and clears that bit, including their
 * results on an empty value. Last, it checks the layout printbitboard prints.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>

#include "board/bitboards.h"
#include "position_helpers.h"

namespace {
// The bitboard of every square j (0..63) for which the predicate of (rank, file) holds.
U64 squaresWhere(const std::function<bool(int, int)>& pred) {
    // Square j has rank j / 8 and file j % 8, matching the layout of the masks under test.
    U64 b = 0;
    for (int j = 0; j < 64; ++j)
        if (pred(j / 8, j % 8)) b |= 1ULL << j;
    return b;
}
int absdiff(int a, int b) { return a > b ? a - b : b - a; }
} // namespace

TEST(Masks, MatchBruteForceForEverySquare) {
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(rank_masks[r], squaresWhere([&](int jr, int) { return jr == r; }));
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ(file_masks[f], squaresWhere([&](int, int jf) { return jf == f; }));
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(i);
        const int r = i / 8, f = i % 8;
        EXPECT_EQ(setter[i], squaresWhere([&](int jr, int jf) { return jr * 8 + jf == i; }));
        EXPECT_EQ(clearer[i], ~setter[i]);
        // clear_above[i] keeps squares 0 through i and clear_below[i] keeps the squares above i,
        // so the two split the board at i without overlap.
        EXPECT_EQ(clear_above[i], squaresWhere([&](int jr, int jf) { return jr * 8 + jf <= i; }));
        EXPECT_EQ(clear_below[i], squaresWhere([&](int jr, int jf) { return jr * 8 + jf > i; }));
        EXPECT_EQ(isfilenorth[i], squaresWhere([&](int jr, int jf) { return jf == f && jr > r; }));
        EXPECT_EQ(isfilesouth[i], squaresWhere([&](int jr, int jf) { return jf == f && jr < r; }));
        EXPECT_EQ(isisolated[i], squaresWhere([&](int, int jf) { return absdiff(jf, f) == 1; }));
        const U64 wp = squaresWhere([&](int jr, int jf) { return absdiff(jf, f) <= 1 && jr > r; });
        const U64 bp = squaresWhere([&](int jr, int jf) { return absdiff(jf, f) <= 1 && jr < r; });
        // Each mask covers the own and neighbouring files ahead of the square. White masks hold
        // only for ranks 1..5 and black ones for ranks 2..6; other ranks give 0.
        EXPECT_EQ(whitepassed[i], r >= 1 && r <= 5 ? wp : 0);
        EXPECT_EQ(blackpassed[i], r >= 2 && r <= 6 ? bp : 0);
    }
}

TEST(Masks, SpotValues) {
    const int a2 = 8, e2 = 12, e4 = 28, e7 = 52;
    EXPECT_EQ(clear_above[0], 1u);
    EXPECT_EQ(clear_above[63], ~0ULL);
    EXPECT_EQ(clear_below[0], ~1ULL);
    EXPECT_EQ(clear_below[63], 0u);
    // e4 is file 4, rank 3: files d, e and f over ranks 5 to 8 give 3 * 4 = 12 squares, and over
    // ranks 1 to 3 they give 9.
    EXPECT_EQ(std::popcount(whitepassed[e4]), 12);
    EXPECT_EQ(whitepassed[e4], (file_masks[3] | file_masks[4] | file_masks[5]) &
                                   (rank_masks[4] | rank_masks[5] | rank_masks[6] | rank_masks[7]));
    EXPECT_EQ(std::popcount(blackpassed[e4]), 9);
    EXPECT_EQ(blackpassed[e4], (file_masks[3] | file_masks[4] | file_masks[5]) &
                                   (rank_masks[0] | rank_masks[1] | rank_masks[2]));
    EXPECT_EQ(whitepassed[a2], (file_masks[0] | file_masks[1]) & ~(rank_masks[0] | rank_masks[1]));
    EXPECT_EQ(whitepassed[e7], 0u);
    EXPECT_EQ(blackpassed[e2], 0u);
    EXPECT_EQ(isisolated[e4], file_masks[3] | file_masks[5]);
    // Square 40 is on the a file, which has only the b file as a neighbour.
    EXPECT_EQ(isisolated[8 * 5], file_masks[1]);
    // The squares north of 28 are found in steps of 8: 36, 44, 52 and 60.
    EXPECT_EQ(isfilenorth[e4], setter[36] | setter[44] | setter[52] | setter[60]);
    EXPECT_EQ(isfilesouth[e4], setter[4] | setter[12] | setter[20]);
}

// For a single bit, each scan gives its index and POP leaves the value empty.
TEST(BitScan, SingleBitsGiveTheirIndex) {
    for (int i = 0; i < 64; ++i) {
        U64 b = 1ULL << i;
        EXPECT_EQ(LSB(b), i);
        EXPECT_EQ(MSB(b), i);
        EXPECT_EQ(POP(b), i);
        EXPECT_EQ(b, 0u);
    }
}

TEST(BitScan, EmptyAndMixedBitboards) {
    // An empty value gives 63 from LSB and POP but 0 from MSB, so the result alone cannot tell an
    // empty value from bit 63 or bit 0.
    EXPECT_EQ(LSB(0), 63);
    EXPECT_EQ(MSB(0), 0);
    U64 empty = 0;
    EXPECT_EQ(POP(empty), 63);
    EXPECT_EQ(empty, 0u);

    // Lowest and highest bit of mixed patterns, against the standard library's counts.
    const U64 patterns[] = {3,
                            0x8000000000000001ULL,
                            0xF0F0F0F0F0F0F0F0ULL,
                            0x0000010000100000ULL,
                            0x7FFFFFFFFFFFFFFFULL,
                            0xFFFFFFFFFFFFFFFFULL,
                            0x00000000FFFF0000ULL,
                            0x123456789ABCDEF0ULL};
    for (U64 p : patterns) {
        SCOPED_TRACE(p);
        EXPECT_EQ(LSB(p), std::countr_zero(p));
        EXPECT_EQ(MSB(p), 63 - std::countl_zero(p));
        U64 b = p;
        int n = 0;
        while (b) {
            const U64 before = b;
            // Each POP must clear exactly the lowest bit, as b & (b - 1) does, so the loop runs
            // once per set bit.
            EXPECT_EQ(POP(b), std::countr_zero(before));
            EXPECT_EQ(b, before & (before - 1));
            ++n;
        }
        EXPECT_EQ(n, std::popcount(p));
    }
}

TEST(BitScan, PopWalksBitsThreeAndForty) {
    U64 b = (1ULL << 3) | (1ULL << 40);
    EXPECT_EQ(POP(b), 3);
    EXPECT_EQ(b, 1ULL << 40);
    EXPECT_EQ(POP(b), 40);
    EXPECT_EQ(b, 0u);
    // Once the value is empty, POP returns 63 as it does for any empty value.
    EXPECT_EQ(POP(b), 63);
}

// Rank 1 is printed first with file a at the left: a1 and h1 are at the ends of the first line, e4
// is in the fourth and h8 ends the last.
TEST(BitboardPrint, OneRankPerLineFromRankOne) {
    // a1, h1, e4 and h8.
    const U64 b = (1ULL << 0) | (1ULL << 7) | (1ULL << 28) | (1ULL << 63);
    const std::string expected = "\n"
                                 "\nx------x"
                                 "\n--------"
                                 "\n--------"
                                 "\n----x---"
                                 "\n--------"
                                 "\n--------"
                                 "\n--------"
                                 "\n-------x"
                                 "\n";
    EXPECT_EQ(captured([&] { printbitboard(b); }), expected);
}
