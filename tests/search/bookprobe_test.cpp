// The book probe at the start of a search: a legal book move answers without a search, outside
// ponder and analysis searches only.
#include <gtest/gtest.h>

#include "board/notation.h"
#include "capture.h"
#include "searchsetup.h"
#include "variant.h"

namespace {
constexpr tMove A2A3 = 16 | (32 << 7);
constexpr tMove E2E5 = 20 | (68 << 7); // no such move in the start position

std::unique_ptr<cSearcher> withbook(tMove move, unsigned depth) {
    auto s = searcherat(startfen, depth);
    s->bookread.entries.push_back(S_bookentry{s->board.key, move, 0, {}});
    s->bookread.setbookuse(true);
    return s;
}

TEST(BookProbe, LegalBookMoveAnswersWithoutSearch) {
    auto s = withbook(A2A3, 3);
    ReportCapture out(*s);
    s->compute();
    EXPECT_EQ(s->bestmove, A2A3);
    EXPECT_EQ(s->pondermove, NullMove);
    EXPECT_EQ(s->nodes + s->qnodes, 0u);
    EXPECT_EQ(out.text(), "\n" + modeline(SearchNormal));
}

TEST(BookProbe, IllegalBookMoveIsPassedOverAndTheSearchRuns) {
    auto s = withbook(E2E5, 2);
    s->report = cReport::quiet();
    s->compute();
    EXPECT_NE(s->bestmove, NullMove);
    EXPECT_NE(s->bestmove, E2E5);
    EXPECT_GT(s->nodes, 0u);
}

TEST(BookProbe, BookWordWithAnImpossiblePromotionIsLoggedAndTheSearchRuns) {
    // A damaged record: e2e4 with promotion code 15. With the log on, the skipped move is logged.
    constexpr tMove Damaged = 20 | (52 << 7) | (15u << 20);
    auto s = withbook(Damaged, 2);
    LogCapture log;
    StdoutCapture out;
    s->compute();
    EXPECT_NE(s->bestmove, NullMove);
    EXPECT_GT(s->nodes, 0u);
    EXPECT_NE(log.take().find(" illegal book move e2e4?\n"), std::string::npos);
    EXPECT_EQ(out.text().find("prom piece"), std::string::npos) << out.text();
}

TEST(BookProbe, PonderAndAnalysisSearchesDoNotAskTheBook) {
    for (unsigned mode : {unsigned(SearchPonder), unsigned(SearchInfinite)}) {
        auto s = withbook(A2A3, 2);
        s->resetdata();
        s->searchmode = mode;
        ReportCapture out(*s);
        s->iter_deep();
        EXPECT_GT(s->nodes, 0u) << mode;
        EXPECT_NE(out.text().find("info depth 2 "), std::string::npos) << mode;
    }
}
} // namespace
