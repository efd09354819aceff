// The searcher's report: every line of a search and of perft goes through it, byte for byte what the
// default report writes to standard output, and a quiet report writes nothing anywhere (but for the
// mode line that the Windows build's clock writes to standard output at each allocation).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "searchsetup.h"
#include "variant.h"

namespace {
struct SearchRun {
    const char* what;
    bool xboard;
    bool search; // a search allocates time; perft does not
    std::function<void(cSearcher&)> call;
};

// What the run writes to standard output, on a fresh searcher with the given report.
std::string stdoutof(const SearchRun& run, const cReport& report) {
    fakenow_ms = 0;
    auto s = searcherat(startfen, 3);
    s->clock.now = fakenow;
    s->xboardmode = run.xboard;
    s->report = report;
    CoutCapture out;
    run.call(*s);
    return out.text();
}

TEST(Report, SearchAndPerftLinesGoThroughTheReport) {
    const SearchRun runs[] = {
        {"UCI search", false, true, [](cSearcher& s) { s.compute(); }},
        {"xboard search", true, true, [](cSearcher& s) { s.compute(); }},
        {"perft", false, false, [](cSearcher& s) { s.perftsingle(); }},
    };
    for (const SearchRun& run : runs) {
        SCOPED_TRACE(run.what);
        std::string standard = stdoutof(run, cReport());
        EXPECT_GT(std::count(standard.begin(), standard.end(), '\n'), 3) << standard;
        const std::string clock = run.search ? modeline(SearchNormal) : "";
        // The clock allocates after the search's empty line.
        ASSERT_EQ(standard.compare(1, clock.size(), clock), 0) << standard;
        standard.erase(1, clock.size());
        std::ostringstream stream;
        EXPECT_EQ(stdoutof(run, cReport(&stream)), clock);
        EXPECT_EQ(stream.str(), standard);
        EXPECT_EQ(stdoutof(run, cReport::quiet()), clock);
    }
}
} // namespace
