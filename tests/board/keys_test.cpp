/*
 * Checks the Zobrist-style tables and the keys built from them. The full key XORs one entry per
 * piece on its square with the entries for side, castle rights and en passant square, while the
 * pawn key XORs only the pawn entries. Tests compare keys of positions that differ in one field,
 * rebuild small keys by hand from table entries, and check that checkkey reports a stale key. Keys
 * always come from reading FEN text through Position.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/keys.h"
#include "position_helpers.h"

namespace {
const std::string afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
const std::string afterE4NoEp = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
} // namespace

// Pins four table entries to literal values, so any change in how the tables are filled shows up
// here.
TEST(KeyTables, FixedConstants) {
    EXPECT_EQ(side_hash_keys[cW], 0xC28AA00D1EC289C3ULL);
    EXPECT_EQ(side_hash_keys[cB], 0xBAB9BE76CA382A31ULL);
    EXPECT_EQ(castle_hash_keys[0], 0x562AE305F6BB42B0ULL);
    EXPECT_EQ(castle_hash_keys[15], 0x0ED161DB1DC949A9ULL);
}

// Every entry a position can use must be nonzero and unlike all the others: 12 pieces times 64
// squares, 2 sides, 16 right sets, and 64 en passant squares plus NoEnpas, 851 in all.
TEST(KeyTables, EveryKeyInUseIsNonZeroAndDistinct) {
    std::set<U64> seen;
    std::size_t used = 0;
    auto add = [&](U64 k) {
        EXPECT_NE(k, 0u);
        seen.insert(k);
        ++used;
    };
    for (unsigned p = pwP; p <= pbK; ++p)
        for (unsigned s = 0; s < 128; ++s)
            if (onboard(s)) add(piece_hash_keys[p][s]);
    for (U64 k : side_hash_keys)
        add(k);
    for (U64 k : castle_hash_keys)
        add(k);
    // Square indices run from 0 to 127, and onboard keeps the 64 real squares; the NoEnpas entry
    // is used too.
    for (unsigned s = 0; s < 128; ++s)
        if (onboard(s) || s == NoEnpas) add(enpas_hash_keys[s]);
    EXPECT_EQ(used, 12u * 64 + 2 + 16 + 65);
    EXPECT_EQ(seen.size(), used);
}

// Changing one field XORs out its old entry and XORs in the new one, so two keys differing in that
// field alone differ by exactly those two entries.
TEST(PositionKey, SideEnPassantAndCastleEachChangeTheKeyByTheirEntries) {
    const struct {
        std::string a, b;
        U64 difference;
    } cases[] = {
        {startfen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
         side_hash_keys[0] ^ side_hash_keys[1]},
        {afterE4, afterE4NoEp, enpas_hash_keys[0x24] ^ enpas_hash_keys[NoEnpas]},
        {startfen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kq - 0 1",
         castle_hash_keys[15] ^ castle_hash_keys[CastleWK | CastleBQ]},
        {startfen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",
         castle_hash_keys[15] ^ castle_hash_keys[0]},
        // The counters do not enter the key.
        {startfen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 37 90", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        Position a(c.a), b(c.b);
        EXPECT_EQ(a.board.key ^ b.board.key, c.difference);
        EXPECT_EQ(a.board.pawnkey, b.board.pawnkey);
        EXPECT_EQ(a.board.key, genhashkey(a.board));
        EXPECT_EQ(b.board.key, genhashkey(b.board));
    }
}

// e1, e2 and d5 are squares 0x04, 0x14 and 0x43. The castle entry for no rights and the NoEnpas
// entry enter the key even though neither field is set.
TEST(PositionKey, SumOfPieceEntriesForASmallPosition) {
    Position p("8/8/8/3k4/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(p.board.key, piece_hash_keys[pwK][0x04] ^ piece_hash_keys[pwP][0x14] ^
                               piece_hash_keys[pbK][0x43] ^ castle_hash_keys[0] ^ side_hash_keys[cW] ^
                               enpas_hash_keys[NoEnpas]);
    EXPECT_EQ(p.board.pawnkey, piece_hash_keys[pwP][0x14]);
}

TEST(PawnKey, OnlyPawnsEnterIt) {
    Position nopawns("4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1");
    // With no pawns the pawn key is the XOR of nothing, which is 0.
    EXPECT_EQ(nopawns.board.pawnkey, 0u);
    EXPECT_EQ(genpawnkey(nopawns.board), 0u);

    // The same pawns with a knight elsewhere, the other side to move and no rights: same pawn key.
    Position a("4k3/pp6/8/8/8/8/4P3/1N2K3 w - - 0 1"), b("4k3/pp6/8/8/8/5N2/4P3/4K3 b - - 0 1");
    EXPECT_EQ(a.board.pawnkey, b.board.pawnkey);
    EXPECT_NE(a.board.key, b.board.key);
    EXPECT_EQ(a.board.pawnkey,
              piece_hash_keys[pbP][0x60] ^ piece_hash_keys[pbP][0x61] ^ piece_hash_keys[pwP][0x14]);
}

// checkkey regenerates both keys and compares them in turn, printing the true value of the first
// mismatch and returning false.
TEST(CheckKey, ReportsTheFirstStaleKey) {
    Position p(startfen);
    EXPECT_TRUE(checkkey(p.board));

    cBoard stale = p.board;
    stale.key ^= 1;
    stale.pawnkey ^= 1; // not looked at once the position key fails
    bool ok = true;
    EXPECT_EQ(captured([&] { ok = checkkey(stale); }),
              "\n real key = " + std::to_string(p.board.key) + " key fail !!");
    EXPECT_FALSE(ok);

    stale.key = p.board.key;
    // With the position key right again, the still-corrupted pawn key is now the one reported.
    EXPECT_EQ(captured([&] { ok = checkkey(stale); }),
              "\n real pawn key = " + std::to_string(p.board.pawnkey) + " pawn key fail !!");
    EXPECT_FALSE(ok);
}
