// Move text: coordinate form, SAN written from a legal move and read back to the generated move word.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "capture.h"
#include "moves_fixture.h"

namespace {
TEST(Notation, CoordinateForm) {
    const struct {
        tMove move;
        const char* text;
    } cases[] = {
        {0x64u | (0x74u << 7) | (pwQ << 20), "e7e8q"},
        {0x11u | (0x01u << 7) | (pbN << 20), "b2b1n"},
        {0x60u | (0x71u << 7) | (pbN << 16) | (pwR << 20), "a7b8r"},
        {0x17u | (0x07u << 7) | (pbB << 20), "h2h1b"},
        {0x06u | (0x25u << 7), "g1f3"},
        {0x04u | (0x06u << 7) | FlagCA, "e1g1"},
        {NullMove, "??"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printmove(c.move), c.text);
}

TEST(Notation, ImpossiblePromotionCodeIsShownAndThePrintGoesOn) {
    // A word read from a damaged book or file: the squares and '?' for the piece, nothing on the console.
    for (unsigned code : {1u, 2u, 11u, 12u, 15u}) {
        // out.text() holds what was printed while out was alive, so an empty text shows printmove
        // stayed silent.
        StdoutCapture out;
        const std::string text = printmove(0x64u | (0x74u << 7) | (code << 20));
        EXPECT_EQ(out.text(), "") << code;
        EXPECT_EQ(text, "e7e8?") << code;
    }
}

const char* const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct SanCase {
    const char* fen;
    const char* move;
    const char* san;
};

// In the pinned case, the bishop on d5 pins the f3 knight against the king on h1, so b1d2 needs no
// disambiguation. With queens on a1, a3 and c1, a1 shares a file with a3 and a rank with c1, so it
// needs both.
const SanCase sancases[] = {
    {start, "g1f3", "Nf3"},
    {start, "e2e4", "e4"},
    // Disambiguation by file, by rank, by both; a pinned second piece does not count.
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", "Nfd2"},
    {"4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", "b1d2", "N1d2"},
    {"4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", "b3d2", "N3d2"},
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1c3", "Qa1c3"},
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a3c3", "Q3c3"},
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1c3", "Qcc3"},
    {"4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", "b1d2", "Nd2"},
    // Captures, en passant and promotions.
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
    {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", "Nxd5"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
    {"3r4/4P3/8/7k/8/8/8/4K3 w - - 0 1", "e7d8q", "exd8=Q"},
    {"3r4/4P3/8/7k/8/8/8/4K3 w - - 0 1", "e7d8b", "exd8=B"},
    {"3r4/4P3/8/7k/8/8/8/4K3 w - - 0 1", "e7e8n", "e8=N"},
    {"3r4/4P3/8/7k/8/8/8/4K3 w - - 0 1", "e7e8r", "e8=R"},
    {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1q", "a1=Q+"},
    // Castling, check, mate, and stalemate without a sign.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", "O-O"},
    {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", "O-O-O+"},
    {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", "Ra8+"},
    {"6k1/5ppp/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", "Ra8#"},
    {"k7/8/8/8/8/8/8/1Q2K3 w - - 0 1", "b1b6", "Qb6"},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1d2", "Kd2"},
};

// movetosan must leave the same FEN, the same key and an empty history, even though deciding
// between + and # needs the position after the move.
TEST(Notation, SanWritten) {
    for (const auto& c : sancases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        const tMove m = findmove(*p, c.move);
        ASSERT_NE(m, NullMove) << c.move;
        const std::string before = fenfromboard(p->board, p->material);
        const U64 key = p->board.key;
        EXPECT_EQ(movetosan(m, p->board, p->material, p->history), c.san) << c.fen;
        EXPECT_EQ(fenfromboard(p->board, p->material), before);
        EXPECT_EQ(p->board.key, key);
        EXPECT_EQ(p->history.count, 0u);
    }
}

// A move that is not legal yields " error san" and prints the message with the move in coordinate
// form. e2d3 is pinned by the rook on e7, and g8h8 keeps the king on the rook's rank.
TEST(Notation, SanOfAMoveThatIsNotLegal) {
    const struct {
        const char* fen;
        tMove move;
        const char* message;
    } cases[] = {
        {start, 0x14u | (0x44u << 7), "\n MOVE NOT FOUND e2e5 "},
        {start, NullMove, "\n MOVE NOT FOUND ?? "},
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", 0x14u | (0x23u << 7), "\n MOVE NOT FOUND e2d3 "},
        {"R5k1/5ppp/8/8/8/8/8/4K3 b - - 0 1", 0x76u | (0x77u << 7), "\n MOVE NOT FOUND g8h8 "},
        // The word must match as a whole: the right squares with a wrong captured code are not the move.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 0x34u | (0x43u << 7) | (pbN << 16), "\n MOVE NOT FOUND e4d5 "},
    };
    for (const auto& c : cases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        StdoutCapture out;
        const std::string san = movetosan(c.move, p->board, p->material, p->history);
        EXPECT_EQ(out.text(), c.message);
        EXPECT_EQ(san, " error san");
    }
}

// san is a std::string, so the 1000-character case is copied in while its temporary still exists.
struct ReadCase {
    const char* fen;
    std::string san;
    const char* move; // "" for none
};

// Both sides keep all castling rights, and black is to move.
const char* const castles = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
const char* const promote = "k7/4P3/8/8/8/8/8/4K3 w - - 0 1";

// The text may carry annotations (!?, +, #), promotions with or without =, and castling with O or
// zero. Among the failures: Nd2 is ambiguous between two knights, and Nfd2 names the pinned
// knight. One O-O would cross f1, which the rook on f2 attacks, and another has lost the K right.
const ReadCase readcases[] = {
    {start, "Nf3", "g1f3"},
    {start, "e4", "e2e4"},
    {start, "e3", "e2e3"},
    {start, "Nf3!?", "g1f3"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "exd5", "e4d5"},
    {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "Nxd5", "e3d5"},
    {promote, "e8=Q+", "e7e8q"},
    {promote, "e8Q+", "e7e8q"},
    {promote, "e8=N", "e7e8n"},
    {promote, "e8R", "e7e8r"},
    {"3r4/4P3/8/7k/8/8/8/4K3 w - - 0 1", "exd8=B", "e7d8b"},
    {"3r4/4P3/8/7k/8/8/8/4K3 w - - 0 1", "exd8Q", "e7d8q"},
    {castles, "O-O", "e8g8"},
    {castles, "0-0", "e8g8"},
    {castles, "O-O-O", "e8c8"},
    {castles, "0-0-0", "e8c8"},
    {castles, "O-O+", "e8g8"},
    {castles, "O-O#", "e8g8"},
    {castles, "O-O-O!", "e8c8"},
    {castles, "O-O?", "e8g8"},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "b1d2"},
    {"4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", "N1d2", "b1d2"},
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qa1c3", "a1c3"},
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qcc3", "c1c3"},
    {"4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", "Nd2", "b1d2"},
    // Texts that name no single legal move.
    {start, "Nf9", ""},
    {start, "e1", ""},
    {start, "e5", ""},
    {start, "", ""},
    {start, "xx", ""},
    {start, "{a comment}", ""},
    {start, "Zf3", ""},
    {start, "N", ""},
    {start, "Nd4", ""},
    {start, "O-O", ""},
    {start, "O-O-O-O", ""},
    {start, "e2e4e5", ""},
    {start,
     "\xc3\xa9"
     "4",
     ""},
    {start, "1-0", ""},
    {start, std::string(1000, 'N').c_str(), ""},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "d5", ""},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e5=Q", ""},
    {promote, "e8", ""},
    {promote, "e8=K", ""},
    {promote, "e8=", ""},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nd2", ""},
    {"4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", "Nfd2", ""},
    {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", "O-O", ""},
    {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "O-O", ""},
};

TEST(Notation, SanRead) {
    for (const auto& c : readcases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        const std::string before = fenfromboard(p->board, p->material);
        // santomove must not change the position, which the FEN check after the call confirms.
        const tMove m = santomove(c.san, p->board, p->material);
        EXPECT_EQ(fenfromboard(p->board, p->material), before);
        if (*c.move == '\0') {
            EXPECT_EQ(m, NullMove) << '"' << c.san << '"';
        } else {
            // The exact word generation produces must come back, captured code and flags included;
            // findmove gives that word.
            EXPECT_EQ(m, findmove(*p, c.move)) << '"' << c.san << '"';
        }
    }
}

// Some failures print a diagnostic, while Nd4 fails silently: it is well formed, but no piece can
// make it.
TEST(Notation, SanMessages) {
    const struct {
        const char* fen;
        const char* san;
        const char* message;
    } cases[] = {
        {start, "Zf3", "\n piece unidentified"},
        {promote, "e8=K", "\n sanmove prom piece not found"},
        {start, "Nf9", "rank error 9 "},
        {start, "xx", "file error x "},
        {start, "Nzf3", "file error z "},
        {start, "N9f3", "rank error 9 "},
        {start, "Nd4", ""},
    };
    for (const auto& c : cases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        StdoutCapture out;
        EXPECT_EQ(santomove(c.san, p->board, p->material), NullMove);
        EXPECT_EQ(out.text(), c.message) << c.san;
    }
}

// Far into a game line and with a full history, the look-ups stay inside their own records.
TEST(Notation, LookupsAtDeepPlyAndFullHistory) {
    auto p = makeposition("3k4/8/8/8/8/8/8/R3K3 w Q - 0 1");
    ASSERT_TRUE(p);
    // ply at its last level and history at its capacity; both look-ups must still find the move
    // and leave both values as they were.
    p->board.ply = MaxPly - 1;
    p->history.count = MaxHistory;
    const tMove m = santomove("O-O-O+", p->board, p->material);
    EXPECT_EQ(printmove(m), "e1c1");
    EXPECT_EQ(movetosan(m, p->board, p->material, p->history), "O-O-O+");
    EXPECT_EQ(p->board.ply, MaxPly - 1);
    EXPECT_EQ(p->history.count, MaxHistory);
}

// Every legal move of the positions and of their children is written and read back to the same word.
TEST(Notation, SanRoundTrip) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1",
        "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
    };
    // Only legal moves are tried, since movetosan reports any other as an error.
    const auto roundtrip = [](Position& p, unsigned& checked) {
        for (tMove m : legalmoves(p)) {
            const std::string san = movetosan(m, p.board, p.material, p.history);
            EXPECT_EQ(santomove(san, p.board, p.material), m)
                << san << " in " << fenfromboard(p.board, p.material);
            ++checked;
        }
    };
    for (const char* fen : fens) {
        auto p = makeposition(fen);
        ASSERT_TRUE(p);
        unsigned checked = 0;
        roundtrip(*p, checked);
        // legalmoves has already dropped the illegal moves, so every move made here is legal and
        // the child position is one a game could reach.
        for (tMove m : legalmoves(*p)) {
            makemove(p->board, p->material, p->history, m);
            roundtrip(*p, checked);
            takemove(p->board, p->material, p->history);
        }
        // More than 20 checks per FEN guards against a walk that found nothing.
        EXPECT_GT(checked, 20u) << fen;
    }
}

// moveiscastle recognises the king's two-square step from its home square by the squares alone,
// with no FlagCA, and only for the given colour; h1g1, a rook step, is not castling.
TEST(Notation, Predicates) {
    auto p = makeposition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    ASSERT_TRUE(p);
    EXPECT_TRUE(moveiscastle(cW, p->board, 0x04u | (0x06u << 7)));
    EXPECT_TRUE(moveiscastle(cW, p->board, 0x04u | (0x02u << 7)));
    EXPECT_FALSE(moveiscastle(cW, p->board, 0x04u | (0x05u << 7)));
    EXPECT_FALSE(moveiscastle(cB, p->board, 0x04u | (0x06u << 7)));
    EXPECT_TRUE(moveiscastle(cB, p->board, 0x74u | (0x72u << 7)));
    EXPECT_FALSE(moveiscastle(cW, p->board, 0x07u | (0x06u << 7)));
    EXPECT_TRUE(moveiscapture(0x34u | (0x43u << 7) | (pbP << 16)));
    // moveiscapture counts a captured code or FlagEP, but not a quiet promotion.
    EXPECT_TRUE(moveiscapture(0x44u | (0x53u << 7) | FlagEP));
    EXPECT_FALSE(moveiscapture(0x64u | (0x74u << 7) | (pwQ << 20)));
    EXPECT_TRUE(flaggood(FlagE) && flaggood(FlagEP) && flaggood(FlagCA));
    // flaggood accepts the three known flags and rejects other flag values such as 0xC000.
    EXPECT_FALSE(flaggood(0xC000));
}
} // namespace
