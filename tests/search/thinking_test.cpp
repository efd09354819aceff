// The thinking line of a finished iteration in both protocol forms, the log copy, and what compute prints.
#include <gtest/gtest.h>

#include <vector>

#include "board/notation.h"
#include "capture.h"
#include "searchsetup.h"
#include "variant.h"

namespace {
// Two packed moves, with one square in the low seven bits and the other from bit seven up; the
// cases below print them as e2e4 and e7e5.
constexpr tMove E2E4 = 20 | (52 << 7);
constexpr tMove E7E5 = 100 | (68 << 7);

// A searcher whose clock shows the given elapsed time and whose line 0 holds the given moves.
std::unique_ptr<cSearcher> withline(std::int64_t elapsed, U64 nodes, U64 qnodes,
                                    const std::vector<tMove>& line) {
    auto s = searcherat(startfen, 1);
    s->clock.startmark = 1000;
    s->clock.stopmark = 1000 + elapsed;
    s->clock.running = false;
    s->nodes = nodes;
    s->qnodes = qnodes;
    s->pvlength[0] = 0;
    for (tMove m : line)
        s->pv[0][s->pvlength[0]++] = m;
    return s;
}

// Catches only what updateiteration writes through the report for this score and depth.
std::string thinking(cSearcher& s, int score, unsigned depth) {
    ReportCapture out(s);
    s.updateiteration(score, depth);
    return out.text();
}

TEST(ThinkingLine, ExactTextOfBothForms) {
    struct Case {
        bool xboard;
        std::int64_t elapsed;
        std::vector<tMove> line;
        const char* text;
    };
    // UCI shows milliseconds and xboard centiseconds truncated (1234 → 123, 9 → 0, 12345 → 1234).
    // Both show nodes plus qnodes (100 + 23 = 123) and give score 100 as 39.
    const Case cases[] = {
        {false, 1234, {E2E4, E7E5}, "info depth 5 score cp 39  time 1234 nodes 123 pv  e2e4 e7e5\n"},
        {true, 1234, {E2E4, E7E5}, "5 39  123 123  e2e4 e7e5\n"},
        {false, 0, {}, "info depth 5 score cp 39  time 0 nodes 123 pv \n"},
        {true, 9, {}, "5 39  0 123 \n"},
        {true, 12345, {E2E4}, "5 39  1234 123  e2e4\n"},
    };
    for (const auto& c : cases) {
        auto s = withline(c.elapsed, 100, 23, c.line);
        s->xboardmode = c.xboard;
        EXPECT_EQ(thinking(*s, 100, 5), c.text);
    }
}

TEST(ThinkingLine, CentipawnsTruncateTowardZero) {
    struct Case {
        int score;
        const char* cp;
    };
    // The score is in 1/256 of a pawn, and cp is score × 100 / 256 truncated toward zero. So 100 →
    // 39, −257 → −25700 / 256 = −100.39 → −100, and 32767 → 12799.
    const Case cases[] = {
        {-1, "0"},      {1, "0"},       {-100, "-39"},    {100, "39"},        {256, "100"},
        {-256, "-100"}, {-257, "-100"}, {32767, "12799"}, {-32768, "-12800"}, {3 - 32768, "-12798"}};
    for (const auto& c : cases) {
        auto s = withline(0, 0, 0, {});
        EXPECT_EQ(thinking(*s, c.score, 1),
                  std::string("info depth 1 score cp ") + c.cp + "  time 0 nodes 0 pv \n")
            << c.score;
        s->xboardmode = true;
        EXPECT_EQ(thinking(*s, c.score, 1), std::string("1 ") + c.cp + "  0 0 \n") << c.score;
    }
}

// The log always gets the UCI form without its "info" prefix, whichever mode prints.
TEST(ThinkingLine, LogGetsTheUciFormInBothModes) {
    for (bool xboard : {false, true}) {
        auto s = withline(1234, 100, 23, {E2E4, E7E5});
        s->xboardmode = xboard;
        LogCapture log;
        thinking(*s, -100, 7);
        EXPECT_EQ(log.take(), "depth 7 score cp -39  time 1234 nodes 123 pv  e2e4 e7e5\n");
    }
}

TEST(ThinkingLine, ComputePrintsAnEmptyLineThenOneLinePerIteration) {
    struct Case {
        unsigned depth;
        unsigned lines;
    };
    // Depth 0 runs no iteration, prints only the opening text and leaves bestmove empty. Depth n
    // prints exactly n info lines, numbered 1 to n.
    for (const auto& c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
        auto s = searcherat(startfen, c.depth);
        usefakeclock(s->clock);
        ReportCapture out(*s);
        s->compute();
        const std::string text = out.text();
        const std::string start = "\n" + modeline(SearchNormal);
        ASSERT_EQ(text.compare(0, start.size(), start), 0) << text;
        std::size_t lines = 0, from = start.size();
        for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
            const std::string head = "info depth " + std::to_string(lines + 1) + " score cp ";
            EXPECT_EQ(text.compare(from, head.size(), head), 0) << text;
            ++lines;
        }
        EXPECT_EQ(lines, c.lines) << text;
        // The text must end with a newline, leaving nothing after the last line.
        EXPECT_EQ(from, text.size());
        EXPECT_EQ(s->bestmove == NullMove, c.depth == 0);
    }
}

TEST(ThinkingLine, XboardIterationLineCarriesTheBestLine) {
    // White mates at once with a1a8. The score prints as 12799, as score 32767 does above, and the
    // time is 0 because the fake clock never moves.
    auto s = searcherat("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1);
    usefakeclock(s->clock);
    s->xboardmode = true;
    ReportCapture out(*s);
    s->compute();
    const U64 n = s->nodes + s->qnodes;
    EXPECT_EQ(out.text(), "\n" + modeline(SearchNormal) + "1 12799  0 " + std::to_string(n) + "  a1a8\n");
}

// The percentages trace as follows: 3 of 3 + 1 is 75%, 9 of 1 + 9 is 90%, 300 of 100 + 300 is 75%,
// and 1 of 3 is 33.3333%.
TEST(SearchStatistics, LogSummaryOfCountersAndRates) {
    auto s = searcherat(startfen, 1);
    s->nulltry = 3;
    s->nullcuts = 1;
    s->hashcuts = 5;
    s->fh = 1;
    s->fhf = 9;
    s->nodes = 100;
    s->qnodes = 300;
    s->checkext = 2;
    s->pawnseventh = 1;
    s->intopawnend = 0;
    s->pvssearch = 3;
    s->pvsresearch = 1;
    {
        LogCapture log;
        s->printstats();
        EXPECT_EQ(log.take(), "\nnulltry 3 nullcuts 1 75%\nhashcuts 5\nfh 1 fhf 9 ordering  90%"
                              "\nnodes 100 qnodes 300  75%\ncheckext = 2 pawnseventh = 1 intopawnend = 0"
                              "\npvssearch = 3 pvsresearch = 1 33.3333%\n");
    }
    // With both the report and standard output caught, printstats writes nothing to either,
    // because its summary goes only to the log.
    ReportCapture report(*s);
    StdoutCapture out;
    s->printstats();
    EXPECT_EQ(report.text() + out.text(), "") << "log only";
}
} // namespace
