// The tree search on small positions: mates with their distance, roots without moves, draw rules,
// the ply and history limits, and the warm transposition table.
#include <gtest/gtest.h>

#include "board/attack.h"
#include "board/legal.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "searchsetup.h"
#include "variant.h"

namespace {
// Plays row 0 of the principal variation and tells whether it ends with the side to move mated;
// takes the moves back afterwards.
bool pvendsinmate(cSearcher& s) {
    unsigned played = 0;
    bool legal = true;
    for (; played < s.pvlength[0] && legal; ++played) {
        tMove m = s.pv[0][played];
        legal = s.checkmoveislegal(m);
        if (legal)
            makemove(s.board, s.material, s.history, m);
        else
            break;
    }
    const bool mated = legal && incheck(s.board, s.material, s.board.side) &&
                       countlegalmoves(s.board, s.material, s.history, s.movelist) == 0;
    for (unsigned i = 0; i < played; ++i)
        takemove(s.board, s.material, s.history);
    return mated;
}

void search(cSearcher& s) {
    s.report = cReport::quiet();
    s.compute();
}

struct MateCase {
    const char* fen;
    int moves; // mate in this many moves of the side to move
    unsigned depth;
};

const MateCase mates[] = {
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1, 2},   // back rank
    {"6rk/6pp/8/6N1/8/8/8/1Q4K1 w - - 0 1", 1, 2}, // smothered
    {"2k5/8/8/8/8/8/R7/1R4K1 w - - 0 1", 2, 4},    // two rooks
    {"5rk1/5Npp/8/8/2Q5/8/8/6K1 w - - 0 1", 3, 5}, // queen sacrifice, then smothered
};

TEST(SearchMate, FindsTheMateWithItsDistanceForBothColours) {
    for (const auto& c : mates) {
        for (bool mirrored : {false, true}) {
            auto s = searcherat(c.fen, c.depth);
            if (mirrored) mirrorboard(s->board, s->material, s->history);
            const std::string before = fenfromboard(s->board, s->material);
            search(*s);
            const int plies = 2 * c.moves - 1;
            EXPECT_EQ(s->lastscore, MateScore - plies) << c.fen << (mirrored ? " mirrored" : "");
            EXPECT_EQ(s->bestmove, s->pv[0][0]);
            EXPECT_EQ(s->pvlength[0], static_cast<unsigned>(plies)) << c.fen;
            EXPECT_TRUE(pvendsinmate(*s)) << c.fen << (mirrored ? " mirrored" : "");
            EXPECT_EQ(fenfromboard(s->board, s->material), before);
            EXPECT_EQ(s->board.ply, 0u);
        }
    }
}

// A mate stored in the table by one search reads back with the same distance in the next search,
// at whatever ply the position is met.
TEST(SearchMate, WarmTableKeepsTheMateDistanceAndMove) {
    for (bool mirrored : {false, true}) {
        auto s = searcherat("5rk1/5Npp/8/8/2Q5/8/8/6K1 w - - 0 1", 6);
        if (mirrored) mirrorboard(s->board, s->material, s->history);
        search(*s);
        const int score = s->lastscore;
        const tMove move = s->bestmove;
        ASSERT_EQ(score, MateScore - 5);
        for (int again = 0; again < 2; ++again) {
            search(*s);
            EXPECT_GT(s->hashcuts, 0u);
            EXPECT_EQ(s->lastscore, score);
            EXPECT_EQ(s->bestmove, move);
        }
    }
}

TEST(SearchRoot, NoLegalMoveGivesNoMoveAndTheScoreOfTheRoot) {
    struct Case {
        const char* fen;
        int score;
        const char* cp;
    };
    const Case cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", -MateScore, "-12800"}, // mated
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, "0"},                                              // stalemate
    };
    for (const auto& c : cases) {
        auto s = searcherat(c.fen, 3);
        usefakeclock(s->clock);
        ReportCapture out(*s);
        s->compute();
        EXPECT_EQ(s->bestmove, NullMove);
        EXPECT_EQ(s->pondermove, NullMove);
        EXPECT_EQ(s->lastscore, c.score);
        const std::string cp = c.cp;
        // The root counts one node per iteration and has an empty line.
        EXPECT_EQ(out.text(), "\n" + modeline(SearchNormal) + "info depth 1 score cp " + cp +
                                  "  time 0 nodes 1 pv \n" + "info depth 2 score cp " + cp +
                                  "  time 0 nodes 2 pv \n" + "info depth 3 score cp " + cp +
                                  "  time 0 nodes 3 pv \n");
    }
}

// Past the fifty-move limit the root still plays, while every reply that keeps the count going is a draw:
// only the capture, which restarts the count, scores.
TEST(SearchRoot, FiftyMoveRootWithMovesPlaysAMove) {
    auto s = searcherat("7k/8/8/8/8/8/q7/R5K1 w - - 0 100", 4);
    s->board.fifty = 120; // the FEN reader keeps the count to 100
    search(*s);
    EXPECT_EQ(printmove(s->bestmove), "a1a2");
    EXPECT_GT(s->lastscore, 1000);

    auto quiet = searcherat("7k/8/8/8/8/8/8/R5K1 w - - 0 100", 3);
    quiet->board.fifty = 101;
    search(*quiet);
    EXPECT_NE(quiet->bestmove, NullMove);
    EXPECT_TRUE(quiet->checkmoveislegal(quiet->bestmove));
    EXPECT_EQ(quiet->lastscore, 0);
}

TEST(SearchNode, MateScoreCountsThePlyFromTheRoot) {
    struct Case {
        const char* fen;
        unsigned ply;
        int score;
    };
    const Case cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 0, -MateScore},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 3, 3 - MateScore},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3, 0},
    };
    for (const auto& c : cases) {
        auto s = searcherat(c.fen, 2);
        s->resetdata();
        s->board.ply = c.ply;
        const bool chk = incheck(s->board, s->material, s->board.side);
        EXPECT_EQ(s->alphabeta(-MateScore, MateScore, 2, true, chk), c.score) << c.fen << " ply " << c.ply;
        EXPECT_EQ(s->pvlength[c.ply], c.ply);
    }
}

TEST(SearchNode, RepetitionIsADrawBelowTheRootOnly) {
    auto s = searcherat(startfen, 2);
    for (const char* text : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
        gen_all_moves(s->board, s->material, s->movelist, NullMove);
        tMove m = NullMove;
        for (unsigned i = 0; i < s->movelist.movecount[s->board.ply]; ++i)
            if (printmove(s->movelist.moves[s->board.ply][i]) == text) m = s->movelist.moves[s->board.ply][i];
        ASSERT_NE(m, NullMove) << text;
        ASSERT_FALSE(makemove(s->board, s->material, s->history, m));
    }
    s->board.ply = 0;
    EXPECT_FALSE(s->checkdraw());
    s->board.ply = 1;
    EXPECT_TRUE(s->checkdraw());
    EXPECT_EQ(s->alphabeta(-MateScore, MateScore, 3, true, false), 0);
    EXPECT_EQ(s->pvlength[1], 1u);
    EXPECT_EQ(s->nodes, 0u);

    // The root of the repeated position searches and finds a move.
    s->board.ply = 0;
    search(*s);
    EXPECT_NE(s->bestmove, NullMove);
}

// Near the end of the ply range or of the history a node becomes a leaf; nothing is written past
// the per-ply tables (the sanitizer build checks the indices) and the position comes back whole.
TEST(SearchLimits, PlyAndHistoryLimitsMakeLeaves) {
    const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
    for (unsigned ply : {43u, 46u, 47u}) {
        auto s = searcherat(fen, 5);
        s->resetdata();
        s->searchdepth = 5;
        s->board.ply = ply;
        const std::string before = fenfromboard(s->board, s->material);
        s->alphabeta(-MateScore, MateScore, 5, true, false);
        EXPECT_EQ(s->board.ply, ply);
        EXPECT_EQ(s->history.count, 0u);
        EXPECT_EQ(fenfromboard(s->board, s->material), before);
        EXPECT_LE(s->pvlength[ply], MaxPly);
    }

    struct HistoryCase {
        unsigned count;
        bool hasmove;
    };
    for (const auto& c : {HistoryCase{MaxHistory - 3, true}, HistoryCase{MaxHistory - 1, false}}) {
        auto s = searcherat(fen, 5);
        s->history.count = c.count;
        search(*s);
        EXPECT_EQ(s->history.count, c.count);
        EXPECT_EQ(s->bestmove != NullMove, c.hasmove) << c.count;
        if (c.hasmove) {
            EXPECT_TRUE(s->checkmoveislegal(s->bestmove));
        }
    }
}

// A clock that reads 0 when the search starts and 1 ms ever after.
std::int64_t onemsafter() {
    static int readings = 0;
    return readings++ == 0 ? 0 : 1;
}

TEST(SearchLimits, ABudgetOfZeroStopsAtTheFirstPollOfIteration3) {
    // Many pieces en prise: the capture search below each node runs to hundreds of nodes, so the node
    // count passes over multiples of the poll interval between two nodes of the main search. The budget
    // is spent from the first millisecond on, but the first two iterations run to their own deadline.
    auto s = searcherat("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 48);
    for (const char* text : {"a2a3", "a6d3", "e5c4", "f6g4", "f3g3", "a8b8", "g2h3"}) {
        s->board.ply = 0;
        gen_all_moves(s->board, s->material, s->movelist, NullMove);
        tMove move = NullMove;
        for (unsigned i = 0; i < s->movelist.movecount[0]; ++i)
            if (printmove(s->movelist.moves[0][i]) == text) move = s->movelist.moves[0][i];
        ASSERT_TRUE(s->checkmoveislegal(move)) << text;
        makemove(s->board, s->material, s->history, move);
    }
    s->clock.setdepthlimit(MaxPly, false);
    s->clock.now = onemsafter;
    ReportCapture out(*s);
    s->compute();
    EXPECT_EQ(s->clock.alloctime, 0);
    EXPECT_NE(s->bestmove, NullMove);
    EXPECT_NE(out.text().find("info depth 2 "), std::string::npos) << out.text();
    EXPECT_EQ(out.text().find("info depth 3 "), std::string::npos) << out.text();
}

TEST(SearchPonder, ExpectedReplyIsLegalAfterTheBestMove) {
    // Depth 1 leaves a line of one move, so the reply comes from the table.
    auto s = searcherat("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 2);
    search(*s);
    ASSERT_NE(s->bestmove, NullMove);
    const tMove reply = s->movefromhash(s->bestmove);
    if (reply != NullMove) {
        tMove m = s->bestmove;
        makemove(s->board, s->material, s->history, m);
        EXPECT_TRUE(s->checkmoveislegal(reply));
        takemove(s->board, s->material, s->history);
    }

    // A table entry whose move does not belong to the position after the best move gives no reply.
    tMove m = s->bestmove;
    makemove(s->board, s->material, s->history, m);
    const tMove foreign = 0x0000 | (0x77 << 7); // a1h8: no piece can make it here
    s->hashtable.store_hashentry(0, HashExact, foreign, 9, s->board.key, 1);
    takemove(s->board, s->material, s->history);
    EXPECT_EQ(s->movefromhash(s->bestmove), NullMove);
}
} // namespace
