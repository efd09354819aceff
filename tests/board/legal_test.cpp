// The legal-move helpers: which moves they make, in what order, what they answer, and that the
// position comes back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/legal.h"
#include "board/movegen.h"
#include "moves_fixture.h"
#include "position_helpers.h"

namespace {
struct LegalCase {
    const char* fen;
    unsigned count;
    const char* first; // "" when there is no legal move
};

const LegalCase legalcases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 20, "g1f3"},
    // In check from h1: the bishop's block, then the king's steps off the rank.
    {"4k3/8/8/8/8/8/7B/4K2r w - - 0 1", 4, "h2g1"},
    // A pinned knight has no move at all; the king's come first in generation.
    {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", 4, "e1d1"},
    {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, ""},   // stalemate
    {"6rk/5Npp/8/8/8/8/8/6K1 b - - 0 1", 0, ""}, // smothered mate
};

TEST(Legal, AnswersOfTheGeneratingHelpers) {
    for (const auto& c : legalcases) {
        SCOPED_TRACE(c.fen);
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        const Position before = *p;
        const std::vector<tMove> moves = legalmoves(p->board, p->material, p->history, p->list);
        EXPECT_EQ(moves.size(), c.count);
        EXPECT_EQ(countlegalmoves(p->board, p->material, p->history, p->list), c.count);
        EXPECT_EQ(haslegalmove(p->board, p->material, p->history, p->list), c.count > 0);
        const tMove first = firstlegalmove(p->board, p->material, p->history, p->list);
        EXPECT_EQ(first == NullMove ? "" : printmove(first), c.first);
        if (!moves.empty()) {
            EXPECT_EQ(moves.front(), first);
        }
        // The legal moves are the generated ones that makemove reports safe, in generation order.
        std::vector<tMove> expected;
        for (tMove m : generated(*p)) {
            if (!makemove(p->board, p->material, p->history, m)) expected.push_back(m);
            takemove(p->board, p->material, p->history);
        }
        EXPECT_EQ(moves, expected);
        EXPECT_TRUE(sameboard(p->board, before.board));
        EXPECT_EQ(p->history.count, before.history.count);
    }
}

TEST(Legal, VisitSeesEachMoveMadeAndStopsWhereTheVisitSays) {
    auto p = makeposition("4k3/8/8/8/8/8/7B/4K2r w - - 0 1");
    ASSERT_TRUE(p);
    gen_all_moves(p->board, p->material, p->list, NullMove);
    const cBoard before = p->board;
    std::vector<std::string> seen;
    const bool all = visitlegalmoves(p->board, p->material, p->history, p->list, [&](tMove m) {
        // Made: the history's last record is the move, Black is to move, one ply further.
        EXPECT_EQ(p->history.lastmovemade(), m);
        EXPECT_EQ(p->board.side, unsigned(cB));
        EXPECT_EQ(p->board.ply, before.ply + 1);
        seen.push_back(printmove(m));
    });
    EXPECT_TRUE(all);
    EXPECT_EQ(seen, (std::vector<std::string>{"h2g1", "e1e2", "e1d2", "e1f2"}));
    EXPECT_TRUE(sameboard(p->board, before));

    // A visit that answers false ends the walk after that move, taken back as well.
    seen.clear();
    const bool stopped = visitlegalmoves(p->board, p->material, p->history, p->list, [&](tMove m) {
        seen.push_back(printmove(m));
        return seen.size() < 2;
    });
    EXPECT_FALSE(stopped);
    EXPECT_EQ(seen, (std::vector<std::string>{"h2g1", "e1e2"}));
    EXPECT_TRUE(sameboard(p->board, before));
    EXPECT_EQ(p->history.count, 0u);
}

TEST(Legal, OneMoveAskedAboutOrPlayed) {
    auto p = makeposition("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
    ASSERT_TRUE(p);
    const cBoard before = p->board;
    const tMove pinned = findmove(*p, "e2c3"), king = findmove(*p, "e1f1");
    ASSERT_NE(pinned, NullMove);
    ASSERT_NE(king, NullMove);
    const tMove foreign = 0 | (0x77 << 7); // a1h8: no piece makes it here
    const struct {
        tMove move;
        bool legal;
    } cases[] = {{pinned, false}, {king, true}, {foreign, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(islegalmove(p->board, p->material, p->history, p->list, c.move), c.legal)
            << printmove(c.move);
        EXPECT_TRUE(sameboard(p->board, before));
    }
    EXPECT_FALSE(islegal(p->board, p->material, p->history, pinned));
    EXPECT_TRUE(islegal(p->board, p->material, p->history, king));

    EXPECT_FALSE(makelegalmove(p->board, p->material, p->history, pinned));
    EXPECT_TRUE(sameboard(p->board, before));
    EXPECT_EQ(p->history.count, 0u);
    EXPECT_TRUE(makelegalmove(p->board, p->material, p->history, king));
    EXPECT_EQ(p->history.count, 1u);
    EXPECT_EQ(p->board.squares[0x05], unsigned(pwK));
}
} // namespace
