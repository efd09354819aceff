// Fixed-depth searches from a fresh searcher are repeatable to the node; the counts below are the
// behaviour signature of the search (ordering, pruning, extensions, table, evaluation) and change
// only when that behaviour is meant to change.
#include <gtest/gtest.h>

#include "board/notation.h"
#include "searchsetup.h"

namespace {
// Two fixed start positions; each recorded count belongs to a position, depth and option set
// together.
const char* const Italian = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
const char* const Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// run copies all six settings onto the searcher, so every row states its full configuration, not
// only the setting that differs.
struct Options {
    bool pvs = true, aspiration = true, usehash = true, donull = true;
    int nullredfact = 3, aspwindow = 50;
};

struct Result {
    U64 nodes, qnodes;
    std::string best, ponder;
    int score;
    std::string output;
};

// Builds a fresh searcher at the position and depth, moves it onto the fake clock and captures its
// report, so that two runs can be compared down to their output text.
Result run(const char* fen, unsigned depth, const Options& o) {
    auto s = searcherat(fen, depth);
    usefakeclock(s->clock);
    s->pvs = o.pvs;
    s->aspiration = o.aspiration;
    s->usehash = o.usehash;
    s->donull = o.donull;
    s->nullredfact = o.nullredfact;
    s->aspwindow = o.aspwindow;
    ReportCapture out(*s);
    s->compute();
    return {s->nodes,
            s->qnodes,
            printmove(s->bestmove),
            s->pondermove == NullMove ? "none" : printmove(s->pondermove),
            s->lastscore,
            out.text()};
}

// Default options with a single bool setting changed, chosen through a pointer to member.
Options with(bool Options::*flag, bool value) {
    Options o;
    o.*flag = value;
    return o;
}

struct Golden {
    const char* name;
    const char* fen;
    unsigned depth;
    Options options;
    U64 nodes, qnodes;
    const char* best;
};

const Golden goldens[] = {
    {"all on", Italian, 5, Options{}, 3029, 31237, "b1c3"},
    {"pvs off", Italian, 5, with(&Options::pvs, false), 2657, 30023, "b1c3"},
    {"aspiration off", Italian, 5, with(&Options::aspiration, false), 4417, 42648, "b1c3"},
    {"hash off", Italian, 5, with(&Options::usehash, false), 4047, 48589, "b1c3"},
    {"null move off", Italian, 5, with(&Options::donull, false), 9494, 64724, "b1c3"},
    {"all on", Kiwipete, 4, Options{}, 3384, 154135, "e2a6"},
};

// Each row is searched twice to show that a fresh searcher repeats itself exactly, then its first
// result is compared with the recorded node counts and best move; a change in ordering, pruning or
// evaluation shows up as a count mismatch.
TEST(SearchGolden, FixedDepthSearchesRepeatWithTheirRecordedCounts) {
    for (const auto& g : goldens) {
        const Result a = run(g.fen, g.depth, g.options);
        const Result b = run(g.fen, g.depth, g.options);
        EXPECT_EQ(a.nodes, b.nodes) << g.name;
        EXPECT_EQ(a.qnodes, b.qnodes) << g.name;
        EXPECT_EQ(a.best, b.best) << g.name;
        EXPECT_EQ(a.ponder, b.ponder) << g.name;
        EXPECT_EQ(a.output, b.output) << g.name;
        EXPECT_EQ(a.nodes, g.nodes) << g.name << " " << g.fen;
        EXPECT_EQ(a.qnodes, g.qnodes) << g.name << " " << g.fen;
        EXPECT_EQ(a.best, g.best) << g.name << " " << g.fen;
    }
}

// Settings that could hang or corrupt the search act as their nearest sound value.
TEST(SearchGolden, OutOfRangeSettingsActAsTheirSoundValue) {
    struct Case {
        const char* name;
        Options odd, sound;
    };
    // A negative null-move reduction must search exactly as a reduction of 0, and a zero or
    // negative aspiration half-width exactly as aspiration switched off, node for node and in the
    // report text.
    Options negreduction, zeroreduction, nowindow, negwindow, noaspiration;
    negreduction.nullredfact = -4;
    zeroreduction.nullredfact = 0;
    nowindow.aspwindow = 0;
    negwindow.aspwindow = -50;
    noaspiration.aspiration = false;
    const Case cases[] = {
        {"null-move reduction below 0", negreduction, zeroreduction},
        {"aspiration half-width 0", nowindow, noaspiration},
        {"aspiration half-width below 0", negwindow, noaspiration},
    };
    for (const auto& c : cases) {
        const Result odd = run(Italian, 4, c.odd);
        const Result sound = run(Italian, 4, c.sound);
        EXPECT_EQ(odd.nodes, sound.nodes) << c.name;
        EXPECT_EQ(odd.qnodes, sound.qnodes) << c.name;
        EXPECT_EQ(odd.output, sound.output) << c.name;
    }
}
} // namespace
