// Making and taking back moves: each field the make changes, the exact restore, and the null move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/keys.h"
#include "capture.h"
#include "emulator.h"
#include "moves_fixture.h"
#include "records.h"

namespace {
// Squares are 0x88 indices: the high nibble is the rank (0 for rank 1) and the low nibble the
// file, so e4 = 3*16+4 = 0x34.
constexpr unsigned a1 = 0x00, d1 = 0x03, e1 = 0x04, f1 = 0x05, h1 = 0x07, e3 = 0x24, e4 = 0x34;
constexpr unsigned d5 = 0x43, d6 = 0x53, e7 = 0x64, e8 = 0x74;

// Everything a take-back must restore; piece lists compared as sets, since a piece put back stands last.
struct Snapshot {
    cBoard board;
    cMaterial material;
    // Only the history count is kept, so a take-back that leaves an extra or missing undo entry
    // fails the comparison.
    unsigned count;

    explicit Snapshot(const Position& p) : board(p.board), material(p.material), count(p.history.count) {}
    bool operator==(const Snapshot& o) const {
        return sameboard(board, o.board) && count == o.count &&
               samematerial(material, o.material, PieceLists::AsSets);
    }
};

// Returns makemove's answer. The tests expect false for a legal move and true for one that leaves
// the mover's king attacked. Either way the move stays made until take is called.
bool make(Position& p, const std::string& text) {
    tMove m = findmove(p, text);
    EXPECT_NE(m, NullMove) << text;
    return makemove(p.board, p.material, p.history, m);
}

// Undoes whatever the last history entry records, so calls must pair with makes in reverse order.
void take(Position& p) { takemove(p.board, p.material, p.history); }

TEST(MakeMove, DoubleStepFromTheStart) {
    auto p = makeposition(startfen);
    ASSERT_TRUE(p);
    const U64 oldkey = p->board.key;
    EXPECT_FALSE(make(*p, "e2e4"));
    EXPECT_EQ(p->board.squares[e4], pwP);
    // Two ranks are 32 apart, so e4 - 32 is e2.
    EXPECT_EQ(p->board.squares[e4 - 32], pEmpty);
    EXPECT_EQ(p->board.enpas, e3);
    EXPECT_EQ(p->board.side, cB);
    EXPECT_EQ(p->board.fifty, 0u);
    EXPECT_EQ(p->board.ply, 1u);
    EXPECT_EQ(p->history.count, 1u);
    EXPECT_EQ(p->board.key, genhashkey(p->board));
    EXPECT_EQ(p->board.pawnkey, genpawnkey(p->board));
    // The undo entry keeps the state from before the move: all four castling rights (15), no en
    // passant square, and the previous key.
    const sUndo& u = p->history.entries[0];
    EXPECT_EQ(printmove(u.move), "e2e4");
    EXPECT_EQ(u.captured, 0u);
    EXPECT_EQ(u.castle, 15u);
    EXPECT_EQ(u.enpas, NoEnpas);
    EXPECT_EQ(u.key, oldkey);
    EXPECT_TRUE(position_check(p->board, p->material));
}

TEST(MakeMove, FiftyMoveCounter) {
    auto p = makeposition("r3k2r/8/8/8/8/8/1p6/R1B1K2R w KQkq - 7 30");
    ASSERT_TRUE(p);
    // From a count of 7: castling and rook moves add one, while the king's capture on f7 and the
    // bishop's capture on b2 reset it to 0.
    const struct {
        const char* move;
        unsigned fifty;
    } line[] = {{"e1g1", 8}, {"a8b8", 9}, {"f1f7", 10}, {"e8f7", 0}, {"c1b2", 0}, {"f7g6", 1}, {"a1a2", 2}};
    // Each count is recorded before its move, so taking back in reverse order must reproduce them
    // one by one.
    std::vector<unsigned> before;
    for (const auto& step : line) {
        before.push_back(p->board.fifty);
        EXPECT_FALSE(make(*p, step.move)) << step.move;
        EXPECT_EQ(p->board.fifty, step.fifty) << step.move;
    }
    while (!before.empty()) {
        take(*p);
        EXPECT_EQ(p->board.fifty, before.back());
        before.pop_back();
    }
}

TEST(MakeMove, EnPassant) {
    auto p = makeposition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    ASSERT_TRUE(p);
    const Snapshot start(*p);
    EXPECT_FALSE(make(*p, "e5d6"));
    EXPECT_EQ(p->board.squares[d6], pwP);
    EXPECT_EQ(p->board.squares[d5], pEmpty);
    // The captured field stays 0 for en passant, yet the d5 pawn leaves the board and Black's pawn
    // count and bitboard fall to zero.
    EXPECT_EQ(p->history.entries[0].captured, 0u);
    EXPECT_EQ(p->material.pcenum[pbP], 0u);
    EXPECT_EQ(p->material.pawnbb[pbP], 0u);
    EXPECT_EQ(p->board.enpas, NoEnpas);
    EXPECT_TRUE(position_check(p->board, p->material));
    take(*p);
    EXPECT_EQ(p->board.squares[d5], pbP);
    EXPECT_EQ(p->board.enpas, d6);
    EXPECT_TRUE(Snapshot(*p) == start);
}

TEST(MakeMove, Promotion) {
    auto p = makeposition("2k5/4P3/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_TRUE(p);
    const Snapshot start(*p);
    EXPECT_FALSE(make(*p, "e7e8q"));
    EXPECT_EQ(p->board.squares[e8], pwQ);
    EXPECT_EQ(p->board.squares[e7], pEmpty);
    EXPECT_EQ(p->material.pcenum[pwP], 0u);
    EXPECT_EQ(p->material.pcenum[pwQ], 1u);
    EXPECT_EQ(p->material.pawnbb[pwP], 0u);
    // After its only pawn promotes, the board's pawn key is 0.
    EXPECT_EQ(p->board.pawnkey, 0u);
    EXPECT_EQ(p->board.fifty, 0u);
    EXPECT_TRUE(position_check(p->board, p->material));
    take(*p);
    EXPECT_EQ(p->board.squares[e7], pwP);
    EXPECT_EQ(p->board.squares[e8], pEmpty);
    EXPECT_TRUE(Snapshot(*p) == start);
}

TEST(MakeMove, CastlingMovesTheRookAndRights) {
    const struct {
        const char* fen;
        const char* move;
        unsigned rookfrom, rookto, castle;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", h1, f1, CastleBK | CastleBQ},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", a1, d1, CastleBK | CastleBQ},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", 0x77, 0x75, CastleWK | CastleWQ},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 0x70, 0x73, CastleWK | CastleWQ},
    };
    for (const auto& c : cases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        const Snapshot start(*p);
        // The rook's code is read before the make, so the test can check that the same piece
        // arrives on its new square.
        const unsigned rook = p->board.squares[c.rookfrom];
        EXPECT_FALSE(make(*p, c.move)) << c.move;
        EXPECT_EQ(p->board.squares[c.rookfrom], pEmpty) << c.move;
        EXPECT_EQ(p->board.squares[c.rookto], rook) << c.move;
        EXPECT_EQ(p->board.castle, c.castle) << c.move;
        // Castling does not reset the counter: it goes from 0 to 1.
        EXPECT_EQ(p->board.fifty, 1u) << c.move;
        EXPECT_TRUE(position_check(p->board, p->material)) << c.move;
        take(*p);
        EXPECT_TRUE(Snapshot(*p) == start) << c.move;
    }
}

TEST(MakeMove, CastleRightsShrinkBySquare) {
    const struct {
        const char* fen;
        const char* move;
        unsigned castle;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h2", 15 & ~CastleWK},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1b1", 15 & ~CastleWQ},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2", CastleBK | CastleBQ},
        {"r3k2r/8/8/8/8/8/6B1/R3K2R w KQkq - 0 1", "g2a8", 15 & ~CastleBQ},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", CastleWK | CastleBK},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1", CastleWQ | CastleBQ},
    };
    for (const auto& c : cases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        make(*p, c.move);
        EXPECT_EQ(p->board.castle, c.castle) << c.move;
        // The key is rebuilt from scratch to check that the incremental key followed the change in
        // rights.
        EXPECT_EQ(p->board.key, genhashkey(p->board)) << c.move;
        take(*p);
        EXPECT_EQ(p->board.castle, 15u) << c.move;
    }
}

TEST(MakeMove, IllegalMoveIsReportedAndTakenBack) {
    const struct {
        const char* fen;
        const char* move;
    } cases[] = {
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3"}, // pinned piece
        {"4k3/4r3/8/8/8/8/8/4K3 w - - 0 1", "e1e2"},   // king into check
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1f1"},    // along the checking rank
        {"8/8/8/KpP4r/8/8/8/4k3 w - b6 0 1", "c5b6"},  // en passant opening the rank
    };
    for (const auto& c : cases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        const Snapshot start(*p);
        // An illegal move is still fully made, consistent, and exactly undone by take.
        EXPECT_TRUE(make(*p, c.move)) << c.move;
        EXPECT_TRUE(position_check(p->board, p->material)) << c.move;
        take(*p);
        EXPECT_TRUE(Snapshot(*p) == start) << c.move;
    }
}

TEST(MakeMove, NullMove) {
    auto p = makeposition(startfen);
    ASSERT_TRUE(p);
    make(*p, "g1f3");
    make(*p, "e7e5");
    const Snapshot before(*p);
    // 0x54 is e6, the square the black pawn passed over.
    ASSERT_EQ(p->board.enpas, 0x54u);
    makenullmove(p->board, p->material, p->history);
    // Passing the turn clears the en passant square and gives the move to Black. The ply and
    // history count each grow by one, with a NullMove entry, while the pawn key does not change.
    EXPECT_EQ(p->board.enpas, NoEnpas);
    EXPECT_EQ(p->board.side, cB);
    EXPECT_EQ(p->board.castle, 15u);
    EXPECT_EQ(p->board.fifty, 0u);
    EXPECT_EQ(p->board.ply, 3u);
    EXPECT_EQ(p->history.count, 3u);
    EXPECT_EQ(p->history.entries[2].move, NullMove);
    EXPECT_EQ(p->board.key, genhashkey(p->board));
    EXPECT_EQ(p->board.pawnkey, before.board.pawnkey);
    takenullmove(p->board, p->history);
    EXPECT_TRUE(Snapshot(*p) == before);
}

// Runs f with standard output sent to standard error, where a death test looks for the message.
template <typename F> void tostderr(F f) {
    stdouttostderr();
    f();
}

TEST(MakeMoveDeathTest, ImpossiblePromotionCodeStopsTheProgram) {
    set_death_test_style();
    auto p = makeposition("2k5/4P3/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_TRUE(p);
    for (unsigned code : {unsigned(pbQ), unsigned(pwK), unsigned(pwP), 13u}) {
        // Move word: from-square in the low bits, to-square shifted by 7, promotion code shifted
        // by 20. Each code here is one the make refuses for a white pawn: a black queen, a king, a
        // pawn, and 13, beyond the last code.
        tMove m = e7 | (e8 << 7) | (code << 20);
        // Output goes to standard error, so the death test can match the message the make prints
        // before exiting with code 1.
        EXPECT_EXIT(tostderr([&] { makemove(p->board, p->material, p->history, m); }),
                    testing::ExitedWithCode(1), "prom piece error")
            << code;
    }
    auto b = makeposition("3k4/8/8/8/8/8/4p3/K7 b - - 0 1");
    ASSERT_TRUE(b);
    // A black pawn from e2 (0x14) to e1 asking for a white queen.
    tMove m = 0x14 | (e1 << 7) | (pwQ << 20);
    EXPECT_EXIT(tostderr([&] { makemove(b->board, b->material, b->history, m); }), testing::ExitedWithCode(1),
                "prom piece error");
}

// At every node of the walk, after every make (legal or not), the incremental records equal a rebuild
// from the squares; every take-back restores the position exactly.
void checkedwalk(Position& p, int depth, unsigned& nodes) {
    if (depth == 0) return;
    // Moves are stored per ply, so the recursive calls write to deeper levels and leave this
    // loop's list intact.
    gen_all_moves(p.board, p.material, p.list, NullMove);
    // The ply is read before any make, because makemove advances board.ply.
    const unsigned ply = p.board.ply;
    const Snapshot before(p);
    for (unsigned i = 0; i < p.list.movecount[ply]; ++i) {
        tMove m = p.list.moves[ply][i];
        const bool illegal = makemove(p.board, p.material, p.history, m);
        ++nodes;
        ASSERT_TRUE(position_check(p.board, p.material))
            << printmove(m) << " after " << fenfromboard(before.board, before.material);
        // Only a legal move is searched below, but every move, illegal ones included, is taken
        // back.
        if (!illegal) checkedwalk(p, depth - 1, nodes);
        takemove(p.board, p.material, p.history);
        // An ASSERT here returns only from this call, so the outer calls go on after a failure.
        ASSERT_TRUE(Snapshot(p) == before) << printmove(m) << " in " << fenfromboard(p.board, p.material);
    }
}

TEST(MakeMove, IncrementalEqualsScratchOnEveryNode) {
    const char* const fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
    };
    for (const char* fen : fens) {
        auto p = makeposition(fen);
        ASSERT_TRUE(p);
        unsigned nodes = 0;
        checkedwalk(*p, 3, nodes);
        // The lower bound catches a walk cut short, for example by a move list that came out
        // empty.
        EXPECT_GT(nodes, 400u) << fen;
    }
}
// The check state a position keeps (known, or left to the last move) answers as a full attack test
// does, at every node of a walk whose lines also pass the turn: after each null move by a side not in
// check, and for every move made below it.
void checkstatewalk(Position& p, int depth, bool nullbelow) {
    const unsigned side = p.board.side;
    const bool inchk = incheck(p.board, p.material, side);
    // The kept state must agree with the full test before any move is made from this node.
    ASSERT_EQ(sidetomoveincheck(p.board, p.material), inchk) << fenfromboard(p.board, p.material);
    if (depth == 0) return;
    // A null move is tried only when the side to move is not in check. The line below it gets
    // false, so each line holds at most one null move.
    if (nullbelow && !inchk) {
        makenullmove(p.board, p.material, p.history);
        checkstatewalk(p, depth - 1, false);
        takenullmove(p.board, p.history);
    }
    // The list is copied first, because the null-move subtree above and the recursion below
    // regenerate moves at the same plies.
    const std::vector<tMove> moves = generated(p);
    for (tMove m : moves) {
        const bool illegal = makemove(p.board, p.material, p.history, m);
        // Legality must equal a full test of whether the mover's own king is attacked after the
        // make.
        ASSERT_EQ(illegal, incheck(p.board, p.material, side)) << printmove(m);
        if (!illegal) checkstatewalk(p, depth - 1, nullbelow);
        takemove(p.board, p.material, p.history);
        // The fatal failure of a deeper call only returned from that call, so the walk stops here.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(MakeMove, KeptCheckStateMatchesAFullAttackTestThroughMovesAndNullMoves) {
    const char* const fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "4k3/8/8/8/1B6/8/3R4/R3K2R w KQ - 0 1",
    };
    for (const char* fen : fens) {
        auto p = makeposition(fen);
        ASSERT_TRUE(p);
        checkstatewalk(*p, 3, true);
        // The first failing FEN ends the test, without walking the rest.
        ASSERT_FALSE(HasFatalFailure()) << fen;
    }
}
} // namespace
