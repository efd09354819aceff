// The searcher's report: every line of a search and of perft goes through it, byte for byte what the
// default report writes to standard output, and a quiet report writes nothing anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "searchsetup.h"

namespace {
struct SearchRun {
    const char* what;
    bool xboard;
    std::function<void(cSearcher&)> call;
};

// What the run writes to standard output, on a fresh searcher with the given report.
std::string stdoutof(const SearchRun& run, const cReport& report) {
    auto s = searcherat(startfen, 3);
    usefakeclock(s->clock);
    s->xboardmode = run.xboard;
    s->report = report;
    StdoutCapture out;
    run.call(*s);
    return out.text();
}

TEST(Report, SearchAndPerftLinesGoThroughTheReport) {
    const SearchRun runs[] = {
        {"UCI search", false, [](cSearcher& s) { s.compute(); }},
        {"xboard search", true, [](cSearcher& s) { s.compute(); }},
        {"perft", false, [](cSearcher& s) { s.perftsingle(); }},
    };
    for (const SearchRun& run : runs) {
        SCOPED_TRACE(run.what);
        const std::string standard = stdoutof(run, cReport());
        EXPECT_GT(std::count(standard.begin(), standard.end(), '\n'), 3) << standard;
        std::ostringstream stream;
        EXPECT_EQ(stdoutof(run, cReport(&stream)), "");
        EXPECT_EQ(stream.str(), standard);
        EXPECT_EQ(stdoutof(run, cReport::quiet()), "");
    }
}
} // namespace
