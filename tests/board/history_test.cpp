/*
 * Tests cHistory, the stack of undo records that stands for the moves made so far. The helper play
 * pushes one record per given FEN, copying the rights, en passant square, clock and keys of that
 * position as it stood before the move. Repetition queries compare a key against the stored keys
 * of records 0 to count - 1, so the current position counts only once it has itself been stored.
 * Capacity checks, clearing and the two print routines are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/history.h"
#include "position_helpers.h"

namespace {
// Pushes one record per position, as making a move from that position would.
void play(cHistory& h, const std::vector<std::string>& positionsbefore, tMove move = 0x1A14) {
    for (const auto& fen : positionsbefore) {
        Position p(fen);
        sUndo& u = h.entries[h.count++];
        u.move = move;
        u.castle = p.board.castle;
        u.enpas = p.board.enpas;
        u.fifty = p.board.fifty;
        u.key = p.board.key;
        u.pawnkey = p.board.pawnkey;
    }
}

// The full position key of a FEN text, as it would be stored in a record.
U64 keyof(const std::string& fen) { return Position(fen).board.key; }

// The start position and the knight shuffle 1. Nf3 Nf6 2. Ng1 Ng8.
const std::string afterNf3 = "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1";
const std::string afterNf6 = "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2";
const std::string afterNg1 = "rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 3 2";
// The four positions stand before each move of the shuffle, so after them the board is back at the
// start position, which is stored only in the first record.
const std::vector<std::string> shuffle = {startfen, afterNf3, afterNf6, afterNg1};
} // namespace

TEST(History, EmptyHistory) {
    const cHistory h;
    EXPECT_EQ(h.count, 0u);
    EXPECT_EQ(h.lastmovemade(), NoLastMove);
    EXPECT_EQ(h.lastmovemade(), 0x1FFFFu);
    // An empty history matches no key, including zero and all bits set.
    for (U64 key : {U64(0), keyof(startfen), ~U64(0)}) {
        EXPECT_FALSE(h.findrepetition(key));
        EXPECT_EQ(h.countrepetition(key), 0u);
    }
    // A default history holds zeroed records in every slot, not just up to count.
    for (const sUndo& u : h.entries)
        EXPECT_TRUE(u.move == 0 && u.key == 0 && u.pawnkey == 0 && u.fifty == 0);
}

TEST(History, RepetitionsOfTheKnightShuffle) {
    const U64 start = keyof(startfen);
    cHistory h;
    play(h, shuffle);
    EXPECT_TRUE(h.findrepetition(start));
    // One pass stores the start position once; a second pass stores it a second time.
    EXPECT_EQ(h.countrepetition(start), 1u);
    play(h, shuffle);
    EXPECT_EQ(h.countrepetition(start), 2u);
    // The positions in between occurred twice too; the one with the other side to move never matches.
    EXPECT_EQ(h.countrepetition(keyof(afterNf3)), 2u);
    const U64 startblack = keyof("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_FALSE(h.findrepetition(startblack));
    // Lost rights make a different position.
    EXPECT_FALSE(h.findrepetition(keyof("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Qkq - 0 1")));
}

// Only positions before a move are recorded, so the position reached by e2e4 is absent until
// another move is recorded from it.
TEST(History, AfterE4TheCurrentPositionIsNotTheStart) {
    cHistory h;
    play(h, {startfen}, 0x1A14);
    EXPECT_EQ(h.entries[0].key, keyof(startfen));
    EXPECT_EQ(h.lastmovemade(), 0x1A14u);
    const U64 current = keyof("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_FALSE(h.findrepetition(current));
    EXPECT_EQ(h.countrepetition(current), 0u);
}

TEST(History, RepetitionScansEveryRecordToTheLast) {
    cHistory h;
    for (unsigned i = 0; i < MaxHistory; ++i)
        h.entries[h.count++].key = 1000 + i % 7;
    // Keys cycle with period 7, so 1000 sits at i = 0, 7, 14 and so on; with 10 records that would
    // be (10 + 6) / 7 = 2 matches.
    EXPECT_EQ(h.countrepetition(1000), (MaxHistory + 6) / 7);
    EXPECT_TRUE(h.findrepetition(1000 + (MaxHistory - 1) % 7));
    h.entries[MaxHistory - 1].key = 42;
    EXPECT_TRUE(h.findrepetition(42));
    EXPECT_EQ(h.countrepetition(42), 1u);
    --h.count; // the record beyond count is not looked at
    EXPECT_FALSE(h.findrepetition(42));
}

// hasroom(n) holds while count + n is at most MaxHistory, and n defaults to 1.
TEST(History, ClearAndCapacity) {
    cHistory h;
    EXPECT_TRUE(h.hasroom());
    EXPECT_TRUE(h.hasroom(MaxHistory));
    EXPECT_FALSE(h.hasroom(MaxHistory + 1));
    play(h, shuffle, 0x1234);
    EXPECT_EQ(h.lastmovemade(), 0x1234u);
    h.count = MaxHistory - 1;
    EXPECT_TRUE(h.hasroom());
    EXPECT_FALSE(h.hasroom(2));
    h.count = MaxHistory;
    EXPECT_FALSE(h.hasroom());
    h.clearhistory();
    EXPECT_EQ(h.count, 0u);
    EXPECT_EQ(h.lastmovemade(), NoLastMove);
    // clearhistory also wipes the stored records, since the result must match a default history
    // slot by slot.
    EXPECT_TRUE(samehistory(h, cHistory{}));
}

TEST(HistoryPrint, OneRecordAndTheGameLine) {
    cHistory h;
    EXPECT_EQ(captured([&] { h.printallhistory(); }), "\n game line : \n");
    h.entries[h.count++].move = 0x1A14; // e2e4
    h.entries[h.count++].move = 0x2264; // e7e5
    // printonehistory prints the stored move as a decimal number: 0x2264 is 8804.
    EXPECT_EQ(captured([&] { h.printonehistory(1); }), "\n->8804\n");
    // The game line prints each move by its square names, in the order made.
    EXPECT_EQ(captured([&] { h.printallhistory(); }), "\n game line : e2e4 e7e5 \n");
}
