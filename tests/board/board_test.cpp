/*
 * Checks the cBoard record on its own: the state a default board starts in, which fields
 * clearboard resets and which it keeps, that setcastle can only add rights, and the exact text
 * printboard writes. Test positions are built from FEN text through Position from
 * position_helpers.h. Printed output is compared with captured, which returns what its lambda
 * wrote to standard output. The expected print takes both keys from the board itself, so only the
 * layout and the plain fields are fixed here.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "position_helpers.h"

TEST(BoardRecord, StartsZeroedWithoutEnPassantSquare) {
    const cBoard b;
    for (unsigned s : b.squares)
        EXPECT_EQ(s, pEmpty);
    EXPECT_EQ(b.side, cW);
    EXPECT_EQ(b.fifty, 0u);
    EXPECT_EQ(b.castle, 0u);
    // The empty en passant value is NoEnpas, not zero; printboard shows it as 121.
    EXPECT_EQ(b.enpas, NoEnpas);
    EXPECT_EQ(b.key, 0u);
    EXPECT_EQ(b.pawnkey, 0u);
    EXPECT_EQ(b.ply, 0u);
}

TEST(BoardRecord, ClearboardKeepsKeysAndPly) {
    Position p("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 7 20");
    p.board.ply = 9;
    const U64 key = p.board.key, pawnkey = p.board.pawnkey;
    // clearboard empties the squares, rights, en passant square and clock and sets the side to
    // cNone, but leaves key, pawnkey and ply alone, so afterwards the keys still describe the
    // position that was cleared.
    p.board.clearboard();
    for (unsigned s : p.board.squares)
        EXPECT_EQ(s, pEmpty);
    EXPECT_EQ(p.board.side, cNone);
    EXPECT_EQ(p.board.castle, 0u);
    EXPECT_EQ(p.board.enpas, NoEnpas);
    EXPECT_EQ(p.board.fifty, 0u);
    EXPECT_EQ(p.board.key, key);
    EXPECT_EQ(p.board.pawnkey, pawnkey);
    EXPECT_EQ(p.board.ply, 9u);
}

TEST(BoardRecord, SetcastleOnlyAddsRights) {
    cBoard b;
    b.setcastle(CastleBQ);
    b.setcastle(CastleWK);
    // setcastle ORs its argument in: CastleBQ then CastleWK reads as 9, and both setcastle(0) and
    // a right already held leave 9 unchanged, so no call here can remove a right.
    EXPECT_EQ(b.castle, 9u);
    b.setcastle(0);
    b.setcastle(CastleWK);
    EXPECT_EQ(b.castle, 9u);
}

TEST(BoardPrint, StartPosition) {
    Position p(startfen);
    const std::string expected = "\n"
                                 "  r  n  b  q  k  b  n  r\n"
                                 "  p  p  p  p  p  p  p  p\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  P  P  P  P  P  P  P  P\n"
                                 "  R  N  B  Q  K  B  N  R\n"
                                 "\ncastle KQkq\n"
                                 "\n key " +
                                 std::to_string(p.board.key) + "\n pawnkey " +
                                 std::to_string(p.board.pawnkey) + "\n side 0 enpas 121 fifty 0 ply 0";
    // Ranks print from the eighth down, with '.' for an empty square, and the side prints as a
    // number with 0 for White.
    EXPECT_EQ(captured([&] { p.board.printboard(); }), expected);
}

TEST(BoardPrint, PartialRightsEnPassantSquareAndCounters) {
    Position p("4k2r/8/8/8/3Pp3/8/8/R3K3 b Qk d3 5 30");
    p.board.ply = 3;
    const std::string expected = "\n"
                                 "  .  .  .  .  k  .  .  r\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  .  .  P  p  .  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  .  .  .  .  .  .  .  .\n"
                                 "  R  .  .  .  K  .  .  .\n"
                                 "\ncastle -Qk-\n"
                                 "\n key " +
                                 std::to_string(p.board.key) + "\n pawnkey " +
                                 std::to_string(p.board.pawnkey) + "\n side 1 enpas 35(d3) fifty 5 ply 3";
    // Rights print in KQkq order with '-' for each missing one, so Q and k alone give "-Qk-". A
    // set en passant square prints its number and name, as in 35(d3); ply is printed as stored and
    // is not taken from the text.
    EXPECT_EQ(captured([&] { p.board.printboard(); }), expected);
}
