/*
 * Exercises reading and writing FEN text through Position::set and Position::fen, together with
 * mirrorboard. Accepted texts must write back in a normalised form, with keys that match a full
 * regeneration and a position that passes position_check. Rejected texts must print one exact
 * message on standard output, return false and leave board, material and history untouched. Lax
 * fields, namely the clock, an implausible en passant square and castle rights without their king
 * and rook, are read as neutral values rather than refused. Mirroring must agree with reading the
 * mirrored text directly, and applying it twice must restore the original.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/fen.h"
#include "position_helpers.h"

namespace {
// Black to move with e3 as the en passant square; several tests share it.
const std::string afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
const std::string castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
} // namespace

// Each text must come back from fen() unchanged, so every field in it is already in the normalised
// written form.
TEST(FenRead, RoundTripOfVariedPositions) {
    const std::string fens[] = {
        startfen,
        afterE4,
        "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 1",
        "rnbqkbnr/1ppppppp/8/8/pP6/8/P1PPPPPP/RNBQKBNR b KQkq b3 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1",
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "8/P6k/8/8/8/8/6Kp/8 w - - 37 1",
        "8/8/4k3/8/8/3K4/8/7R b - - 100 1",
        "4k3/8/8/8/8/8/8/4K3 b - - 0 1",
    };
    for (const auto& fen : fens) {
        SCOPED_TRACE(fen);
        Position p;
        ASSERT_TRUE(p.set(fen));
        EXPECT_EQ(p.fen(), fen);
        // The key set while reading must equal the one genhashkey computes from the board alone,
        // and the same holds for the pawn key.
        EXPECT_EQ(p.board.key, genhashkey(p.board));
        EXPECT_EQ(p.board.pawnkey, genpawnkey(p.board));
        EXPECT_TRUE(position_check(p.board, p.material));
        EXPECT_EQ(p.history.count, 0u);
        // Reading the written text again gives the same position.
        Position again(p.fen());
        EXPECT_TRUE(sameboard(again.board, p.board));
        EXPECT_TRUE(samematerial(again.material, p.material));
    }
}

// Each case gives the fields the reader must store and the text the writer then produces, which
// shows how loose input is normalised.
TEST(FenRead, FieldsAreReadAsWritten) {
    const struct {
        std::string text;
        unsigned side, castle, enpas, fifty;
        std::string written;
    } cases[] = {
        // Four fields: no counters.
        {"4k3/8/8/8/8/8/8/4K3 w - -", cW, 0, NoEnpas, 0, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        // Only the first character of the side counts; the move number and what follows are ignored.
        {"4k3/8/8/8/8/8/8/4K3 white - - 3 77 bm Ke2; id \"x\";", cW, 0, NoEnpas, 3,
         "4k3/8/8/8/8/8/8/4K3 w - - 3 1"},
        {startfen + " moves e2e4", cW, 15, NoEnpas, 0, startfen},
        // Castle letters in any order, '-' skipped.
        {"r3k2r/8/8/8/8/8/8/R3K2R w kQ - 0 1", cW, CastleBK | CastleWQ, NoEnpas, 0,
         "r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w K-q - 0 1", cW, CastleWK | CastleBQ, NoEnpas, 0,
         "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w  - 0 1", cW, 0, NoEnpas, 0, "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1"},
        {afterE4, cB, 15, 0x24, 0, afterE4},
        // The halfmove clock: 0 to 100, anything else reads as 0.
        {"4k3/8/8/8/8/8/8/4K3 w - - 100 1", cW, 0, NoEnpas, 100, "4k3/8/8/8/8/8/8/4K3 w - - 100 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 101 1", cW, 0, NoEnpas, 0, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - -5 1", cW, 0, NoEnpas, 0, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - x 1", cW, 0, NoEnpas, 0, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999 1", cW, 0, NoEnpas, 0, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - -  1", cW, 0, NoEnpas, 0, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        // A rank text may describe fewer than eight files; the rest is empty.
        {"4k/8/8/8/8/8/8/4K w - - 0 1", cW, 0, NoEnpas, 0, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", cB, 0, NoEnpas, 0, "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Position p;
        ASSERT_TRUE(p.set(c.text));
        EXPECT_EQ(p.board.side, c.side);
        EXPECT_EQ(p.board.castle, c.castle);
        EXPECT_EQ(p.board.enpas, c.enpas);
        EXPECT_EQ(p.board.fifty, c.fifty);
        EXPECT_EQ(p.fen(), c.written);
    }
}

TEST(FenRead, ClearsHistoryAndKeepsPly) {
    Position p(castles);
    p.history.entries[p.history.count++].move = 0x1A14;
    p.board.ply = 5;
    // set empties the history but does not touch ply, which is never read from the move-number
    // field.
    ASSERT_TRUE(p.set(afterE4));
    EXPECT_TRUE(samehistory(p.history, cHistory{}));
    EXPECT_EQ(p.board.ply, 5u);
}

// The written move number is ply / 2 + 1: ply 3 gives 2 and ply 40 gives 21. The move number in
// the text read, 1 here, plays no part.
TEST(FenWrite, MoveNumberFromPly) {
    Position p("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b - e3 12 1");
    const struct {
        unsigned ply;
        std::string tail;
    } cases[] = {{0, " b - e3 12 1"},
                 {1, " b - e3 12 1"},
                 {2, " b - e3 12 2"},
                 {3, " b - e3 12 2"},
                 {40, " b - e3 12 21"}};
    for (const auto& c : cases) {
        p.board.ply = c.ply;
        const std::string fen = p.fen();
        // Only the tail is compared because the placement part does not depend on ply.
        EXPECT_EQ(fen.substr(fen.size() - c.tail.size()), c.tail) << c.ply;
    }
}

// Every rejected text: the message, byte for byte, on standard output.
struct Rejection {
    std::string text;
    std::string message;
};

// The list lives in a function-local static so both rejection tests walk the same cases; it is
// built on the first call.
const std::vector<Rejection>& rejections() {
    static const std::vector<Rejection> cases = {
        {"8/8/8/8/8/8/8/8 w -",
         "\n ERROR FEN - Too few parameters supplied. \n String supplied: 8/8/8/8/8/8/8/8 w -"
         "\n sections read in: \n0 < 8/8/8/8/8/8/8/8 >\n1 < w >\n2 < - >"},
        {"", "\n ERROR FEN - Too few parameters supplied. \n String supplied: \n sections read in: \n0 <  >"},
        {"8/8/8/8/8/8/8 w - -", "\n ERROR FEN - Too few/many ranks supplied. \n sections read in: "
                                "\n0 < 8 >\n1 < 8 >\n2 < 8 >\n3 < 8 >\n4 < 8 >\n5 < 8 >\n6 < 8 >"},
        {"4k3/8/8/8/8/8/8/4K3/8 w - -",
         "\n ERROR FEN - Too few/many ranks supplied. \n sections read in: "
         "\n0 < 4k3 >\n1 < 8 >\n2 < 8 >\n3 < 8 >\n4 < 8 >\n5 < 8 >\n6 < 8 >\n7 < 4K3 >\n8 < 8 >"},
        {"4k3/pp1x4/8/8/8/8/8/4K3 w - -", "\n piece char error <x>"},
        {"4k3/8/8/08/8/8/8/4K3 w - -", "\n piece char error <0>"},
        {"4k3/8/8/9/8/8/8/4K3 w - -", "\n piece char error <9>"},
        {"4k3/8/8/8/8/8/8/4K3 W - -", "\n SIDE error - input < W >"},
        {"4k3/8/8/8/8/8/8/4K3  - - 0 1", "\n SIDE error - input <  >"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KX - 0 1", "\n castle error - input < KX >"},
        // More than eight files in a rank.
        {"4k3/8/8/54/8/8/8/4K3 w - -",
         "\n ERROR FEN - Too many files in a rank. \n rank read in: \n3 < 54 >"},
        {"4k3/8/8/8/8/8/ppppppppp/4K3 w - -",
         "\n ERROR FEN - Too many files in a rank. \n rank read in: \n6 < ppppppppp >"},
        {"4k3/8/8/8/8/8/8/4K3p w - -",
         "\n ERROR FEN - Too many files in a rank. \n rank read in: \n7 < 4K3p >"},
        // Kings.
        {"8/8/8/8/8/8/8/8 w - -", "\n ERROR FEN - white needs exactly one king "},
        {"4k3/8/8/8/8/8/8/8 w - -", "\n ERROR FEN - white needs exactly one king "},
        {"4k3/8/8/8/8/8/8/K3K3 w - -", "\n ERROR FEN - white needs exactly one king "},
        {"8/8/8/8/8/8/8/4K3 w - -", "\n ERROR FEN - black needs exactly one king "},
        {"k1k5/8/8/8/8/8/8/4K3 w - -", "\n ERROR FEN - black needs exactly one king "},
        // Counts a game cannot reach or the piece lists cannot hold.
        {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - -", "\n ERROR FEN - too many pieces for white "},
        {"4k3/pppppppp/p7/8/8/8/8/4K3 w - -", "\n ERROR FEN - too many pieces for black "},
        {"4k3/8/8/8/8/2N5/PPPPPPPP/RNBQKBNR w - -", "\n ERROR FEN - too many pieces for white "},
        {"4k3/8/8/8/8/NNNNNNNN/PPP5/4K3 w - -", "\n ERROR FEN - too many pieces of one kind < N >"},
        {"qqqqkqqq/qqq5/p7/8/8/8/8/4K3 w - -", "\n ERROR FEN - too many pieces of one kind < q >"},
        // More of one kind than a piece list holds: rejected before any list is filled.
        {"kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkK w - - 0 1",
         "\n ERROR FEN - black needs exactly one king "},
        {"r3k2r/p1ppqpb1/bn2pnp1/1PN3/1pP1PPP/RNBQ/PPPBBPPP/R3K2R w - - 0 1",
         "\n ERROR FEN - too many pieces for white "},
        {"4k3/8/8/8/8/8/QQQQQQQQ/QQQK4 w - -", "\n ERROR FEN - too many pieces of one kind < Q >"},
        // Pawns on the first or last rank.
        {"4k2P/8/8/8/8/8/8/4K3 w - -",
         "\n ERROR FEN - pawn on the first or last rank < 4k2P/8/8/8/8/8/8/4K3 >"},
        {"4k3/8/8/8/8/8/8/p3K3 w - -",
         "\n ERROR FEN - pawn on the first or last rank < 4k3/8/8/8/8/8/8/p3K3 >"},
        // The side that has just moved cannot be in check.
        {"4k3/8/8/8/8/8/8/4K2r b - - 0 1",
         "\n ERROR FEN - side not to move is in check < 4k3/8/8/8/8/8/8/4K2r b - - 0 1 >"},
        {"4k3/3P4/8/8/8/8/8/4K3 w - - 0 1",
         "\n ERROR FEN - side not to move is in check < 4k3/3P4/8/8/8/8/8/4K3 w - - 0 1 >"},
        {"8/8/8/8/8/8/3k4/4K3 w - - 0 1",
         "\n ERROR FEN - side not to move is in check < 8/8/8/8/8/8/3k4/4K3 w - - 0 1 >"},
    };
    return cases;
}

TEST(FenRead, RejectionsPrintTheirMessage) {
    for (const auto& r : rejections()) {
        Position p;
        bool ok = true;
        // ok starts as true, so the following EXPECT_FALSE shows that set really returned false.
        EXPECT_EQ(captured([&] { ok = p.set(r.text); }), r.message) << '"' << r.text << '"';
        EXPECT_FALSE(ok) << r.text;
    }
}

// The starting position carries an en passant square, a clock, a history record and a nonzero ply,
// so any field a rejection touched would show up in the comparisons.
TEST(FenRead, RejectionsLeaveThePreviousPosition) {
    Position p("r3k2r/pp3ppp/2n5/3pP3/8/2N5/PP3PPP/R3K2R w KQkq d6 4 12");
    p.history.entries[p.history.count++] = sUndo{0x1A14, 0, 15, NoEnpas, 3, 0x1234, 0x5678};
    p.board.ply = 3;
    const Position before = p;
    for (const auto& r : rejections()) {
        SCOPED_TRACE(r.text);
        // The rejection messages are captured only to keep them off the test output.
        captured([&] { EXPECT_FALSE(p.set(r.text)); });
        EXPECT_TRUE(sameboard(p.board, before.board));
        EXPECT_TRUE(samematerial(p.material, before.material));
        EXPECT_TRUE(samehistory(p.history, before.history));
    }
    // Nothing was printed for the accepted text itself.
    EXPECT_EQ(captured([&] { EXPECT_TRUE(p.set(startfen)); }), "");
}

// An en passant field is kept only when it names a square on the rank the last mover's pawn passed
// over, with that pawn in front of it and both the square and the pawn's origin empty. Otherwise
// it reads as none.
TEST(FenRead, ImplausibleEnPassantFieldsReadAsNone) {
    const std::string e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq";
    const std::string f5 = "rnbqkbnr/ppp3pp/4p3/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq";
    const struct {
        std::string head, field;
        bool kept;
    } cases[] = {
        {e4, "e3", true},
        {f5, "f6", true},
        // Names no square, or has another length than two.
        {e4, "e9", false},
        {e4, "zz", false},
        {e4, "e", false},
        {e4, "e3e", false},
        // The wrong rank for the side to move.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq", "e3", false},
        {"rnbqkbnr/ppp3pp/4p3/3pPp2/8/8/PPPP1PPP/RNBQKBNR b KQkq", "f6", false},
        {e4, "e4", false},
        {e4, "e6", false},
        // No pawn of the side that has just moved in front of the square.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq", "e3", false},
        {"rnbqkbnr/pppp1ppp/8/8/4p3/8/PPPP1PPP/RNBQKBNR b KQkq", "e3", false},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq", "e6", false},
        // The square itself or the one the pawn came from is occupied.
        {"rnbqkbnr/pppppppp/8/8/4P3/4N3/PPPP1PPP/RNBQKB1R b KQkq", "e3", false},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPPBPPP/RNBQK1NR b KQkq", "e3", false},
        {"rnbqkbnr/ppp1p2p/5p2/3pP1p1/8/8/PPPP1PPP/RNBQKBNR w KQkq", "f6", false},
        {"rnbqk1nr/ppp1p2p/8/3pPbp1/8/8/PPPP1PPP/RNBQKBNR w KQkq", "f6", false},
    };
    for (const auto& c : cases) {
        const std::string text = c.head + " " + c.field + " 0 1";
        // The written form expected: the field as given when it is kept, otherwise "-".
        const std::string clean = c.head + " " + (c.kept ? c.field : "-") + " 0 1";
        SCOPED_TRACE(text);
        Position p(text);
        EXPECT_EQ(p.board.enpas, c.kept ? str2sq(c.field) : NoEnpas);
        EXPECT_EQ(p.fen(), clean);
        // The key must equal the one for the text with "-", so a dropped square leaves no trace in
        // the key.
        EXPECT_EQ(p.board.key, Position(clean).board.key);
    }
}

// A right is kept only if its side's king and the matching rook stand on their home squares; the
// others are dropped without an error.
TEST(FenRead, CastleRightsNeedTheirKingAndRook) {
    const struct {
        std::string text;
        unsigned castle;
    } cases[] = {
        {castles, 15},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", CastleWK | CastleBQ},
        {"4k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1", CastleWQ | CastleBK},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", CastleBK | CastleBQ},
        {"r4k1r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", CastleWK | CastleWQ},
        {"r3k2R/8/8/8/8/8/8/4K3 b kq - 0 1", CastleBQ},
        {"n3k2r/8/8/8/8/8/8/R3K2B w KQkq - 0 1", CastleWQ | CastleBK},
        {"4k3/8/8/8/8/8/8/R3K2R w kq - 0 1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Position p(c.text);
        EXPECT_EQ(p.board.castle, c.castle);
        EXPECT_EQ(p.board.key, genhashkey(p.board));
    }
}

// mirrorboard flips the ranks and swaps colours, side, rights and en passant square (e3 becomes
// e6). It keeps ply and empties the history.
TEST(FenMirror, AfterE4) {
    Position p(afterE4);
    p.board.ply = 1;
    p.history.entries[p.history.count++].move = 0x1A14;
    const Position first = p;
    mirrorboard(p.board, p.material, p.history);
    EXPECT_EQ(p.fen(), "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1");
    EXPECT_EQ(p.board.ply, 1u);
    EXPECT_EQ(p.history.count, 0u);
    EXPECT_TRUE(position_check(p.board, p.material));
    // The mirrored key must equal the key of reading the mirrored text, so it is rebuilt from the
    // new board.
    EXPECT_EQ(p.board.key, Position("rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1").board.key);
    // Each colour's piece-square sums count for itself, so mirroring swaps them.
    EXPECT_EQ(p.material.psqope[cW], first.material.psqope[cB]);
    EXPECT_EQ(p.material.psqend[cB], first.material.psqend[cW]);
    EXPECT_EQ(p.material.material[cW], first.material.material[cB]);

    // A second mirror must restore board, material and key exactly.
    mirrorboard(p.board, p.material, p.history);
    EXPECT_TRUE(sameboard(p.board, first.board));
    EXPECT_TRUE(samematerial(p.material, first.material));
    EXPECT_EQ(p.board.key, first.board.key);
}

// The clock of 7 is carried over unchanged, Kq becomes Qk, and White to move becomes Black to
// move.
TEST(FenMirror, RightsCountersAndLists) {
    const struct {
        std::string fen, mirrored;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 7 1", "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 7 1"},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
         "r3k2r/pppbbppp/2n2q1P/1P2p3/3pn3/BN2PNP1/P1PPQPB1/R3K2R b KQkq - 0 1"},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "8/4p1p1/8/1r3P1K/kp5R/3P4/2P5/8 b - - 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        Position p(c.fen);
        mirrorboard(p.board, p.material, p.history);
        EXPECT_EQ(p.fen(), c.mirrored);
        EXPECT_TRUE(position_check(p.board, p.material));
        Position direct(c.mirrored);
        EXPECT_TRUE(sameboard(p.board, direct.board));
        EXPECT_TRUE(samematerial(p.material, direct.material));
    }
}
