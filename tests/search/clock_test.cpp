/*
 * Checks cClock against a fake millisecond reading: the budget allocatemovetime gives for each
 * time control and search mode with its log line, the setters' clamping, what a reset clears, the
 * inclusive deadlines, the short floor for the first iterations, the ponder-hit restart and how
 * the front ends' limit operations combine. Each test sets fakenow_ms before a call, and the clock
 * takes its start and stop marks from that reading, as the expected starttime and stoptime values
 * show. Log text is taken through LogCapture and standard output through StdoutCapture, so each
 * test can pin which of the two a message goes to.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "capture.h"
#include "fakeclock.h"
#include "search/clock.h"
#include "search/searchmode.h"

namespace {
// A time control as the front ends set it, for the side to move (white).
struct Control {
    // Times are in milliseconds and togo counts moves; a zero means that part of the control is
    // not set. The default depth MaxPly is passed through setdepth, and every row that keeps it
    // expects a depth of 48.
    std::int64_t timeleft = 0, increment = 0, permove = 0;
    unsigned togo = 0;
    bool fixeddepth = false;
    unsigned depth = MaxPly;
};

// One table row: a control and search mode, and the alloctime, depth and exact log text the clock
// must hold after allocating for White.
struct Rule {
    const char* name;
    Control control;
    unsigned mode;
    std::int64_t alloctime;
    unsigned depth;
    const char* message;
};

// Lets gtest name a failing row by its readable name instead of dumping the struct's bytes.
void PrintTo(const Rule& rule, std::ostream* out) { *out << rule.name; }

// The expected log lines are compared whole, so they are kept exactly as the clock writes them,
// trailing newline included.
const char* const Infinite = "allocating ininfinte time control\n";
const char* const DepthLimited = "allocating maxtime due to depth limited game\n";
const char* const PerMove = "allocating time per move control\n";
const char* const ToGo = "allocating moves to go time control\n";
const char* const General = "allocating general time left control\n";

// clang-format off
const Rule rules[] = {
    // The worked examples.
    {"300 s left", {300000}, SearchNormal, 10000, 48, General},
    {"300 s, 40 to go", {300000, 0, 0, 40}, SearchNormal, 7001, 48, ToGo},
    {"300 s, 40 to go, 2 s increment", {300000, 2000, 0, 40}, SearchNormal, 9001, 48, ToGo},
    {"5 s per move", {0, 0, 5000}, SearchNormal, 4800, 48, PerMove},
    {"nothing set", {}, SearchNormal, 0, 48, General},
    {"increment only", {0, 3000}, SearchNormal, 3000, 48, General},
    // Which rule wins.
    {"ponder in a depth-limited game", {300000, 0, 5000, 40, true, 10}, SearchPonder, InfiniteTime, 48, Infinite},
    {"infinite", {300000, 0, 0, 0, false, 7}, SearchInfinite, InfiniteTime, 48, Infinite},
    {"depth limit before time per move", {300000, 0, 5000, 0, true, 10}, SearchNormal, InfiniteTime, 10,
     DepthLimited},
    {"time per move before moves to go", {300000, 0, 5000, 40}, SearchNormal, 4800, 48, PerMove},
    // Margins that would go below zero.
    {"150 ms per move", {0, 0, 150}, SearchNormal, 0, 48, PerMove},
    {"200 ms per move", {0, 0, 200}, SearchNormal, 0, 48, PerMove},
    {"201 ms per move", {0, 0, 201}, SearchNormal, 1, 48, PerMove},
    {"10 s for 40 moves", {10000, 0, 0, 40}, SearchNormal, 0, 48, ToGo},
    {"huge move count", {300000, 0, 0, 4294967291u}, SearchNormal, 0, 48, ToGo},
    // Never more than the clock shows, less a margin of 100 ms or half of what is left.
    {"increment beyond the clock", {1000, 2000}, SearchNormal, 900, 48, General},
    {"150 ms left, 1 s increment", {150, 1000}, SearchNormal, 75, 48, General},
    {"1 ms left, 1 s increment", {1, 1000}, SearchNormal, 1, 48, General},
    {"last move of the control", {500, 5000, 0, 1}, SearchNormal, 400, 48, ToGo},
    {"last move with time to spare", {1000, 0, 0, 1}, SearchNormal, 501, 48, ToGo},
    // A fixed time per move is held to the mover's clock the same way; alone it keeps its own margin.
    {"5 s per move, 3 s left", {3000, 0, 5000}, SearchNormal, 2900, 48, PerMove},
    {"1 s per move, 1 s left", {1000, 0, 1000}, SearchNormal, 800, 48, PerMove},
    {"1 s per move, 2 s left", {2000, 0, 1000}, SearchNormal, 800, 48, PerMove},
    {"1 s per move, 500 ms left, increment, 10 to go", {500, 100, 1000, 10}, SearchNormal, 400, 48, PerMove},
    {"1 s per move, 150 ms left", {150, 0, 1000}, SearchNormal, 75, 48, PerMove},
    // Times set below zero count as zero.
    {"negative time left", {-5000, 3000}, SearchNormal, 3000, 48, General},
    {"negative increment", {300000, -2000}, SearchNormal, 10000, 48, General},
    {"negative time per move", {300000, 0, -1}, SearchNormal, 10000, 48, General},
    {"negative time with moves to go", {-300000, 2000, 0, 40}, SearchNormal, 1501, 48, ToGo},
};
// clang-format on

class ClockRule : public ::testing::TestWithParam<Rule> {};
} // namespace

// Worked rows from the table: 5000 ms per move gives 4800, and 150, 200 and 201 ms give 0, 0 and
// 1, so a fixed time per move loses 200 ms and never goes below zero; 300000 ms left alone gives
// 10000.
TEST_P(ClockRule, GivesTheBudgetAndItsLogLine) {
    const Rule& r = GetParam();
    // Once through the setters, once with the fields written directly (the front ends do both).
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "fields" : "setters");
        // Both sides are reset first so that only what this row sets is in the clock.
        cClock clock = fakeclocked();
        clock.resettimeparam(cW);
        clock.resettimeparam(cB);
        // The other side's clock must not matter.
        clock.setmovetime(7, cB);
        clock.setinc(99999, cB);
        clock.setmovestogo(3, cB);
        // Writing the fields directly skips the setters' clamping, so the negative rows also prove
        // that the allocation itself counts a negative time as zero.
        if (direct) {
            clock.movetime[cW] = r.control.timeleft;
            clock.inc[cW] = r.control.increment;
            clock.timepermove = r.control.permove;
            clock.movestogo[cW] = r.control.togo;
        } else {
            clock.setmovetime(r.control.timeleft, cW);
            clock.setinc(r.control.increment, cW);
            clock.settimepermove(r.control.permove);
            clock.setmovestogo(r.control.togo, cW);
        }
        // fixeddepth has no setter here; the depth goes through setdepth, which keeps it to at
        // most 48.
        clock.fixeddepth = r.control.fixeddepth;
        clock.setdepth(r.control.depth);
        LogCapture log;
        StdoutCapture out;
        // Only White is allocated for, so Black's 7 ms, 99999 ms increment and 3 moves to go set
        // above must leave the result unchanged.
        clock.allocatemovetime(cW, r.mode);
        // The Windows build's mode line is the searcher's, on its report.
        EXPECT_EQ(out.text(), "");
        EXPECT_EQ(clock.alloctime, r.alloctime);
        EXPECT_EQ(clock.depth, r.depth);
        EXPECT_EQ(log.take(), r.message);
    }
}

// gtest parameter names may hold only letters, digits and underscores, so the row name is cut down
// to its letters and digits; the cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Rules, ClockRule, ::testing::ValuesIn(rules), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

// Every time setter stores a negative value as 0 for either side, and the fields are 64-bit, so
// 5000000000 ms survives.
TEST(Clock, SettersStoreNegativeTimesAsZero) {
    cClock clock;
    clock.setmovetime(-1, cW);
    clock.setinc(-20, cB);
    clock.setsessiontime(-300, cW);
    clock.settimepermove(-4000);
    EXPECT_EQ(clock.movetime[cW], 0);
    EXPECT_EQ(clock.inc[cB], 0);
    EXPECT_EQ(clock.sessiontime[cW], 0);
    EXPECT_EQ(clock.timepermove, 0);
    // Times beyond 32 bits are kept.
    clock.setmovetime(5000000000, cB);
    EXPECT_EQ(clock.movetime[cB], 5000000000);
}

// setdepth keeps 0 to 48 as given and turns anything higher into 48; -3 wraps to a huge unsigned
// value and so also becomes 48.
TEST(Clock, DepthAtMostTheDepthOfTheMoveList) {
    const unsigned cases[][2] = {{0, 0},   {1, 1},    {47, 47},
                                 {48, 48}, {100, 48}, {static_cast<unsigned>(-3), 48}};
    for (const auto& c : cases) {
        cClock clock;
        clock.setdepth(c[0]);
        EXPECT_EQ(clock.depth, c[1]) << c[0];
    }
}

// After every field on both sides is set and a timer started, resetting White must clear White's
// times, the time per move, depth, fixed flags, moves per control and the start, stop and budget
// values, while Black's values, the startmark, the running flag and pondered stay.
TEST(Clock, ResetClearsOneSideAndTheSearchLimits) {
    cClock clock = fakeclocked();
    for (unsigned side : {cW, cB}) {
        clock.setmovetime(1000 + side, side);
        clock.setsessiontime(2000 + side, side);
        clock.setinc(300 + side, side);
        clock.setmovestogo(40 + side, side);
    }
    clock.settimepermove(5000);
    clock.setdepth(9);
    clock.fixedtime = clock.fixeddepth = true;
    clock.movespercontrol = 40;
    // The timer starts at reading 500, so the startmark of 500 checked after the reset shows that
    // the reset leaves the timer's own marks alone.
    fakenow_ms = 500;
    clock.startsearchtimer(cW, SearchNormal, false);
    clock.pondered = 77;

    clock.resettimeparam(cW);
    EXPECT_EQ(clock.depth, 48u);
    EXPECT_EQ(clock.movetime[cW], 0);
    EXPECT_EQ(clock.sessiontime[cW], 0);
    EXPECT_EQ(clock.inc[cW], 0);
    EXPECT_EQ(clock.movestogo[cW], 0u);
    EXPECT_EQ(clock.movetime[cB], 1001);
    EXPECT_EQ(clock.sessiontime[cB], 2001);
    EXPECT_EQ(clock.inc[cB], 301);
    EXPECT_EQ(clock.movestogo[cB], 41u);
    EXPECT_EQ(clock.timepermove, 0);
    EXPECT_EQ(clock.starttime, 0);
    EXPECT_EQ(clock.stoptime, 0);
    EXPECT_EQ(clock.alloctime, 0);
    EXPECT_FALSE(clock.fixedtime);
    EXPECT_FALSE(clock.fixeddepth);
    EXPECT_EQ(clock.movespercontrol, 0u);
    EXPECT_EQ(clock.startmark, 500);
    EXPECT_TRUE(clock.running);
    EXPECT_EQ(clock.pondered, 77);
}

// With 300000 ms left the budget is 10000 ms, so a start at reading R gives stoptime R + 10000;
// timeup is false at R + 10000 and true only from R + 10001.
TEST(Clock, TimeIsUpFromTheMillisecondAfterTheStopTime) {
    // Readings near and past the 32-bit range behave alike.
    for (std::int64_t startreading : {std::int64_t{1000}, std::int64_t{4294967000}, std::int64_t{1} << 40}) {
        SCOPED_TRACE(startreading);
        cClock clock = fakeclocked();
        clock.setmovetime(300000, cW);
        fakenow_ms = startreading;
        LogCapture log;
        clock.startsearchtimer(cW, SearchNormal, false);
        // startsearchtimer logs the allocation rule first, then the budget, then the timer values;
        // its last line has no trailing newline.
        EXPECT_EQ(log.take(), General +
                                  std::string("allocated 10000ms for the move\nstarting timer starttime ") +
                                  std::to_string(startreading) + " movetime 10000 stoptime " +
                                  std::to_string(startreading + 10000) + " depth 48");
        EXPECT_EQ(clock.starttime, startreading);
        EXPECT_EQ(clock.stoptime, startreading + 10000);
        EXPECT_TRUE(clock.running);

        fakenow_ms = startreading + 9999;
        EXPECT_FALSE(clock.timeup());
        EXPECT_EQ(clock.time_elapsed(), 9999);
        fakenow_ms = startreading + 10000;
        EXPECT_FALSE(clock.timeup());
        EXPECT_TRUE(clock.running);
        // The first reading past the deadline stops the clock and records stopmark, which is why
        // the elapsed time stays 10001 when the reading later moves 5000 ms on.
        fakenow_ms = startreading + 10001;
        EXPECT_TRUE(clock.timeup());
        EXPECT_FALSE(clock.running);
        EXPECT_EQ(clock.stopmark, startreading + 10001);
        // Stopped: the elapsed time no longer grows.
        fakenow_ms += 5000;
        EXPECT_EQ(clock.time_elapsed(), 10001);
        EXPECT_TRUE(clock.timeup());
    }
}

// firstalloctime is the budget when that is at least 50 ms; otherwise it is 50 ms, cut to half the
// time the move may use: 100 ms per move gives 50, 60 ms gives 30, 2 ms gives 1, 80 ms left gives
// 40, and no known time gives 50. Depth-limited, infinite and ponder searches keep InfiniteTime.
TEST(Clock, TheFirstIterationsRunToTheBudgetOrAShortFloorInsideTheMovesTime) {
    struct Case {
        const char* name;
        Control control;
        unsigned mode;
        std::int64_t alloctime, firstalloctime;
    };
    constexpr std::int64_t Inf = InfiniteTime;
    const Case cases[] = {
        {"budget above the floor", {300000}, SearchNormal, 10000, 10000},
        {"fixed second", {0, 0, 1000}, SearchNormal, 800, 800},
        {"fixed 100 ms: no budget, the floor", {0, 0, 100}, SearchNormal, 0, 50},
        {"fixed 60 ms: the floor within the time", {0, 0, 60}, SearchNormal, 0, 30},
        {"fixed 2 ms", {0, 0, 2}, SearchNormal, 0, 1},
        {"fixed second, 300 ms left", {300, 0, 1000}, SearchNormal, 200, 200},
        {"fixed second, 60 ms left: the floor within the clock", {60, 0, 1000}, SearchNormal, 30, 30},
        {"150 ms left", {150}, SearchNormal, 5, 50},
        {"80 ms left with moves to go", {80, 0, 0, 10}, SearchNormal, 0, 40},
        {"no time known", {}, SearchNormal, 0, 50},
        {"depth-limited", {300000, 0, 0, 0, true, 5}, SearchNormal, Inf, Inf},
        {"infinite", {100}, SearchInfinite, Inf, Inf},
        {"ponder", {0, 0, 100}, SearchPonder, Inf, Inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake reading starts at 1000, so each expected firststoptime is 1000 plus
        // firstalloctime; resetlimits clears any limits before the row's control is set.
        cClock clock = fakeclocked(1000);
        clock.resetlimits();
        clock.setmovetime(c.control.timeleft, cW);
        clock.settimepermove(c.control.permove);
        clock.setmovestogo(c.control.togo, cW);
        clock.fixeddepth = c.control.fixeddepth;
        clock.startsearchtimer(cW, c.mode, false);
        EXPECT_EQ(clock.alloctime, c.alloctime);
        EXPECT_EQ(clock.firstalloctime, c.firstalloctime);
        EXPECT_EQ(clock.firststoptime, 1000 + c.firstalloctime);
        // Up from the millisecond after the deadline, as the budget's own test.
        fakenow_ms = 1000 + c.firstalloctime;
        // firsttimeup shares timeup's rule, false at the deadline itself and true one millisecond
        // later, and it also stops the clock.
        EXPECT_FALSE(clock.firsttimeup());
        fakenow_ms += 1;
        EXPECT_TRUE(clock.firsttimeup());
        EXPECT_FALSE(clock.running);
    }
}

// A ponder search allocates InfiniteTime, so even 499 seconds on the time is not up; restarting
// with the ponder-hit flag computes a budget of 2000 ms from 60000 ms left and takes starttime
// from the current reading, not from the ponder start.
TEST(Clock, PonderHitRestartsTheBudgetFromThatMoment) {
    cClock clock = fakeclocked();
    clock.setmovetime(60000, cW);
    fakenow_ms = 1000;
    clock.startsearchtimer(cW, SearchPonder, false);
    EXPECT_EQ(clock.alloctime, InfiniteTime);
    fakenow_ms = 500000;
    EXPECT_FALSE(clock.timeup());
    clock.startsearchtimer(cW, SearchNormal, true);
    EXPECT_EQ(clock.alloctime, 2000);
    EXPECT_EQ(clock.starttime, 500000);
    fakenow_ms = 502000;
    EXPECT_FALSE(clock.timeup());
    fakenow_ms = 502001;
    EXPECT_TRUE(clock.timeup());
}

// 2500 ms prints as 2s, whole seconds only, and the same text comes out before and after stop,
// because stop freezes the elapsed time.
TEST(Clock, ElapsedSecondsPrintedWhetherRunningOrStopped) {
    cClock clock = fakeclocked();
    fakenow_ms = 10000;
    clock.start();
    fakenow_ms = 12500;
    for (bool stopped : {false, true}) {
        if (stopped) clock.stop();
        EXPECT_EQ(captured([&] { clock.print_time_elapsed(); }), "\n elapsed: 2s");
        EXPECT_EQ(clock.time_elapsed(), 2500);
    }
}

// Only checks that the real reading does not go backwards and that a freshly started clock shows
// no negative elapsed time.
TEST(Clock, RealClockIsSteadyMilliseconds) {
    const std::int64_t first = clock_ms();
    cClock clock;
    clock.start();
    EXPECT_GE(clock.time_elapsed(), 0);
    EXPECT_GE(clock_ms(), first);
}

// adjustforphit takes the pondered time off the budget but keeps at least a quarter of it: 1000
// less 300 gives 700, while 1000 less 900 would give 100 and becomes 250; a zero budget stays
// zero. The new value is printed to standard output.
TEST(Clock, PonderHitAdjustmentKeepsAtLeastAQuarterMore) {
    struct Case {
        std::int64_t alloctime, pondered, result;
    } cases[] = {{1000, 300, 700}, {1000, 900, 250}, {1000, 1000, 250}, {1000, 2000, 250}, {0, 0, 0}};
    for (const Case& c : cases) {
        cClock clock;
        clock.alloctime = c.alloctime;
        clock.pondered = c.pondered;
        const std::string out = captured([&] { clock.adjustforphit(); });
        EXPECT_EQ(clock.alloctime, c.result) << c.alloctime << " " << c.pondered;
        EXPECT_NE(out.find(" new alloctime " + std::to_string(c.result) + "\n"), std::string::npos) << out;
    }
}

// The limit operations as the front ends combine them: what each leaves in the clock and the budget
// the allocation then gives White.
TEST(ClockLimits, CombineAsTheCommandsArrive) {
    // Expected clock state after the steps; the two time-control counts and the session time and
    // increment are checked for both sides, and budget is what allocatemovetime then gives White.
    struct State {
        unsigned depth;
        bool fixeddepth, fixedtime;
        std::int64_t permove;
        unsigned togo, control;
        std::int64_t session, increment, timeleft, budget;
    };
    const struct {
        const char* name;
        std::function<void(cClock&)> steps;
        State expected;
    } cases[] = {
        {"depth alone, from a game in progress",
         [](cClock& c) {
             // searchtodepth drops the earlier level and White's clock and sets depth-only mode,
             // so the budget becomes InfiniteTime.
             c.setcontrollimit(40, 300000, 2000);
             c.setclocklimit(100000, cW);
             c.searchtodepth(6);
         },
         {6, true, false, 0, 0, 0, 0, 0, 0, InfiniteTime}},
        {"time per move alone",
         [](cClock& c) { c.searchfortime(5000); },
         {48, false, true, 5000, 0, 0, 0, 0, 0, 4800}},
        {"a fixed time ends a level and a depth cap",
         [](cClock& c) {
             // settimelimit ends the 40-move level and the depth cap and sets fixedtime; 3000 ms
             // per move then allocates 2800 after the 200 ms margin.
             c.setcontrollimit(40, 300000, 2000);
             c.setdepthlimit(5, true);
             c.settimelimit(3000);
         },
         {48, false, true, 3000, 0, 0, 0, 0, 0, 2800}},
        {"a level ends a fixed time",
         [](cClock& c) {
             // A level given after a fixed time clears it; 40 moves, 300000 ms and 2000 ms reach
             // both sides, and with 300000 ms on White's clock the budget is the 9001 of the table
             // row with the same control.
             c.settimelimit(3000);
             c.setcontrollimit(40, 300000, 2000);
             c.setclocklimit(300000, cW);
         },
         {48, false, false, 0, 40, 40, 300000, 2000, 300000, 9001}},
        {"a depth cap beside a clock",
         [](cClock& c) {
             // A depth cap without depth-only mode leaves the clock in charge: 60000 ms left
             // allocates 2000 ms while the depth stays 5.
             c.setclocklimit(60000, cW);
             c.setdepthlimit(5, false);
         },
         {5, false, false, 0, 0, 0, 0, 0, 60000, 2000}},
        // The clock's time puts the depth back to none and leaves the depth-only mode as it was.
        {"clock time after a depth alone",
         [](cClock& c) {
             c.setdepthlimit(5, true);
             c.setclocklimit(60000, cW);
         },
         {48, true, false, 0, 0, 0, 0, 0, 60000, InfiniteTime}},
        {"a depth beyond the range is none",
         [](cClock& c) { c.searchtodepth(60); },
         {48, true, false, 0, 0, 0, 0, 0, 0, InfiniteTime}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        cClock clock = fakeclocked();
        clock.resetlimits();
        k.steps(clock);
        const State& e = k.expected;
        EXPECT_EQ(clock.depth, e.depth);
        EXPECT_EQ(clock.fixeddepth, e.fixeddepth);
        EXPECT_EQ(clock.fixedtime, e.fixedtime);
        EXPECT_EQ(clock.timepermove, e.permove);
        // Level values are set for both sides at once, so each side must show the same count,
        // session time and increment.
        for (unsigned side : {cW, cB}) {
            EXPECT_EQ(clock.movestogo[side], e.togo);
            EXPECT_EQ(clock.sessiontime[side], e.session);
            EXPECT_EQ(clock.inc[side], e.increment);
        }
        EXPECT_EQ(clock.movespercontrol, e.control);
        EXPECT_EQ(clock.movetime[cW], e.timeleft);
        LogCapture log;
        clock.allocatemovetime(cW, SearchNormal);
        EXPECT_EQ(clock.alloctime, e.budget);
    }
}
