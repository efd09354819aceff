// A search stopped by its clock in the first two iterations: it stops at a poll of either search, in
// a crowded position as in any other, and still answers with a legal move.
#include <gtest/gtest.h>

#include "searchsetup.h"

namespace {
// A clock that moves on one millisecond at every reading, so that the search stops at a known poll.
std::int64_t ticks = 0;
std::int64_t ticking() { return ticks++; }

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(SearchStop, TheFirstIterationsStopAtTheirDeadlineAndStillAnswer) {
    struct Case {
        const char* fen;
        std::int64_t movetime; // a fixed time per move, for deadlines of a few readings of the clock
        unsigned iteration;    // the iteration the deadline falls in
    };
    // Queens on both sides with every piece en prise: a node's capture search runs to thousands of
    // nodes. In the first position iteration 1 alone takes hundreds of polls; in the second iteration
    // 1 ends before its second poll and iteration 2 takes dozens.
    const Case cases[] = {
        {"qqqqkqqq/8/8/8/8/8/8/QQQ1KQQQ w - - 0 1", 2, 1},
        {"qqqqkqqq/8/8/8/8/8/8/QQQ1KQQQ w - - 0 1", 40, 1},
        {"rq2k1qr/8/8/8/8/8/8/RQ2K1QR w - - 0 1", 40, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " movetime " + std::to_string(c.movetime));
        auto s = searcherat(c.fen, 48);
        s->clock.searchfortime(c.movetime);
        ticks = 0;
        s->clock.now = ticking;
        ReportCapture out(*s);
        s->compute();
        EXPECT_EQ(s->stopsearch, 1u);
        EXPECT_EQ(s->searchdepth, c.iteration);
        // Every node polls once the count reaches the mark, so the search stops at a mark exactly,
        // whether the poll came in the main search or in the capture search.
        EXPECT_EQ((s->nodes + s->qnodes) % 2048, 0u) << s->nodes << " + " << s->qnodes;
        EXPECT_GT(s->nodes + s->qnodes, 0u);
        ASSERT_NE(s->bestmove, NullMove);
        EXPECT_TRUE(s->checkmoveislegal(s->bestmove));
        // A line is printed for each finished iteration only.
        EXPECT_EQ(count(out.text(), "info depth "), static_cast<int>(c.iteration) - 1) << out.text();
    }
}

TEST(SearchStop, ANoLegalMoveRootStaysWithoutAMove) {
    // Stalemate: the first iterations find nothing to search and there is no move to fall back on.
    auto s = searcherat("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 48);
    s->clock.searchfortime(2);
    ticks = 0;
    s->clock.now = ticking;
    s->report = cReport::quiet();
    s->compute();
    EXPECT_EQ(s->bestmove, NullMove);
    EXPECT_EQ(s->pondermove, NullMove);
}
} // namespace
