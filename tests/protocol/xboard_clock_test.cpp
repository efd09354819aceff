// xboard time controls: what reaches the clock for each form (read from the log's think block), the
// depth cap of "sd" beside a clock, fixed time per move, increments and tiny clocks, and the clock of
// an engine that joins a game part way.
#include <gtest/gtest.h>

#include "platform/buildvariant.h"
#include "protocol/xboard_helpers.h"

namespace {
using namespace xb;

const std::string LogOn = "tablehash 16\nlog on\n";

// Sends the lines, then lets the engine (black after "new") answer e2e4; a long search is cut short
// with "?" unless it must run to its end. Returns the think block of that search.
sThink thinkafter(cXboard& e, const std::vector<std::string>& lines, std::string* reply = nullptr,
                  bool cutshort = true) {
    e.send("new");
    for (const std::string& line : lines)
        e.send(line);
    e.send("usermove e2e4");
    const std::string first = cutshort ? e.expect(R"(^(\d+ -?\d+  |move ))") : e.expect("^move ");
    std::string move = first.rfind("move ", 0) == 0 ? first.substr(5) : "";
    if (move.empty()) {
        e.send("?");
        move = e.move();
    }
    if (reply) *reply = move;
    e.sync();
    const std::vector<sThink> t = e.thinks();
    return t.empty() ? sThink{} : t.back();
}

TEST(XboardClock, EachTimeControlFormReachesTheClock) {
    struct Case {
        std::vector<std::string> lines;
        unsigned togo, depth;
        long wtime, btime, movetime, alloc;
        std::string rule;
    };
    const std::string togo = "allocating moves to go time control",
                      left = "allocating general time left control",
                      fixed = "allocating time per move control",
                      depth = "allocating maxtime due to depth limited game";
    const std::vector<Case> cases = {
        {{"level 40 5 0", "time 30000", "otim 29000"}, 40, 48, 290000, 300000, 0, 7001, togo},
        {{"level 40 0:30 0", "time 3000", "otim 3000"}, 40, 48, 30000, 30000, 0, 251, togo},
        {{"level 40 0:30 2", "time 3000", "otim 3000"}, 40, 48, 30000, 30000, 0, 2251, togo},
        {{"level 0 2:30 12", "time 15000", "otim 15000"}, 0, 48, 150000, 150000, 0, 17000, left},
        {{"st 10"}, 0, 48, 0, 0, 10000, 9800, fixed},
        // A fixed time per move beside the engine's clock is held to that clock; xboard's own fixed-time
        // game sends "time" with the time per move, which keeps its budget.
        {{"st 10", "time 300", "otim 300"}, 0, 48, 3000, 3000, 10000, 2900, fixed},
        {{"st 1", "time 50", "otim 5000"}, 0, 48, 50000, 500, 1000, 400, fixed},
        {{"st 1", "time 100", "otim 100"}, 0, 48, 1000, 1000, 1000, 800, fixed},
        {{"st 1", "time 300", "otim 300"}, 0, 48, 3000, 3000, 1000, 800, fixed},
        {{"sd 4"}, 0, 4, 0, 0, 0, 16777215, depth},
        {{}, 0, 48, 0, 0, 0, 0, left}, // no clock at all: iterations 1 and 2, then the first poll stops
        // Numbers beyond the clock's range are clamped, negative times count as 0.
        {{"level 0 99999999999 0", "time 99999999999", "otim -50"}, 0, 48, 0, 2147483647, 0, 71582788, left},
        {{"st 99999999999"}, 0, 48, 0, 0, 2147483647, 2147483447, fixed},
        {{"sd 1000"}, 0, 48, 0, 0, 0, 16777215, depth},
        {{"sd -4"}, 0, 48, 0, 0, 0, 16777215, depth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        cXboard e(LogOn);
        std::string reply;
        const sThink t = thinkafter(e, c.lines, &reply);
        cGame g;
        ASSERT_TRUE(g.play("e2e4"));
        EXPECT_TRUE(g.play(reply)) << reply;
        EXPECT_EQ(t.togow, c.togo);
        EXPECT_EQ(t.togob, c.togo);
        EXPECT_EQ(t.depth, c.depth);
        EXPECT_EQ(t.wtime, c.wtime);
        EXPECT_EQ(t.btime, c.btime);
        EXPECT_EQ(t.movetime, c.movetime);
        EXPECT_EQ(t.alloc, c.alloc);
        EXPECT_EQ(t.rule, c.rule);
    }
}

TEST(XboardClock, TheWindowsBuildEchoesTimeAndOtimBeforeStoringThem) {
    cXboard e(LogOn);
    const std::size_t at = e.mark();
    const sThink t = thinkafter(e, {"time 30000", "otim 29000", "xx time 500 yy"});
    EXPECT_EQ(t.btime, 5000); // the engine plays black
    EXPECT_EQ(t.wtime, 290000);
    const std::string out = e.since(at);
    if (EchoesClockCommands)
        EXPECT_EQ(out.rfind("***************time recog (time 30000)\n"
                            "*******************otim recog (otim 29000)\n"
                            "***************time recog (xx time 500 yy)\n",
                            0),
                  0u)
            << out;
    else
        EXPECT_EQ(out.find("recog"), std::string::npos) << out;
}

TEST(XboardClock, TheLatestTimeControlCommandDecides) {
    // "level" ends a fixed time per move and "st" ends a level, with no "new" between them.
    const struct {
        std::vector<std::string> lines;
        unsigned togo;
        long movetime, alloc;
        const char* rule;
    } cases[] = {
        // A 2 s clock for 40 moves: the share is below the margin, so the budget is 0.
        {{"st 30", "level 40 0:02 0", "time 200", "otim 200"},
         40,
         0,
         0,
         "allocating moves to go time control"},
        {{"st 30", "level 0 1 0", "time 6000", "otim 6000"},
         0,
         0,
         2000,
         "allocating general time left control"},
        {{"level 40 5 0", "st 2", "time 30000", "otim 30000"},
         0,
         2000,
         1800,
         "allocating time per move control"},
        {{"level 40 5 3", "st 2", "level 0 1 0", "time 6000", "otim 6000"},
         0,
         0,
         2000,
         "allocating general time left control"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        cXboard e(LogOn);
        sThink t;
        const sTimed took = timed(e, [&] { t = thinkafter(e, c.lines, nullptr, false); });
        EXPECT_EQ(t.togob, c.togo);
        EXPECT_EQ(t.movetime, c.movetime);
        EXPECT_EQ(t.alloc, c.alloc);
        EXPECT_EQ(t.rule, c.rule);
        // The budget plus 5 s stays below what each replaced command would give: 30 s for "st 30",
        // 7 s for 40 moves in 5 minutes.
        EXPECT_TRUE(within("the search", took, c.alloc + 5000));
    }
}

// Our move: the one we wish when it is legal, else the first legal one.
std::string pick(cGame& g, const std::string& wish) {
    const std::vector<std::string> moves = g.legal();
    for (const std::string& m : moves)
        if (m == wish) return m;
    return moves.empty() ? "" : moves[0];
}

// Every thinking line before the move line: within the depth cap and the time.
void checkthinking(const std::string& output, unsigned cap, long maxcs) {
    const std::regex line(ThinkingLine);
    int lines = 0;
    std::istringstream in(output.substr(0, output.find("\nmove ")));
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        ++lines;
        EXPECT_LE(std::stoul(m[1]), cap) << l;
        EXPECT_LE(std::stol(m[2]), maxcs) << l;
    }
    EXPECT_GT(lines, 0);
}

TEST(XboardClock, DepthCapBesideLevelAndTimeHoldsUntilNewStOrLevel) {
    cXboard e(LogOn);
    cGame g;
    e.send("new");
    e.send("level 40 0:30 0");
    e.send("sd 3");
    e.sync();
    // Every move: the clock lines, our move, the engine's reply within its budget and the cap.
    auto turn = [&](const std::string& ours, long timeleft, unsigned cap) {
        SCOPED_TRACE(ours);
        ASSERT_TRUE(g.play(ours));
        e.send("time " + std::to_string(timeleft));
        e.send("otim " + std::to_string(timeleft));
        // Once "hard" is on, the engine ponders between its turns, so the round trips are answered by
        // the ponder search's poll, as the move sent is.
        std::size_t at = 0;
        std::string reply;
        const sTimed took = timed(e, [&] {
            at = e.mark();
            e.send("usermove " + ours);
            reply = e.move();
        });
        ASSERT_TRUE(g.play(reply)) << reply;
        const sThink t = e.thinks().back();
        EXPECT_EQ(t.depth, cap);
        EXPECT_EQ(t.rule, "allocating moves to go time control");
        EXPECT_EQ(t.btime, timeleft * 10);
        // An iteration may end a little after the budget, before the next look at the clock.
        checkthinking(e.since(at), cap, t.alloc / 10 + 100);
        // 2 s above the budget, room for the poll that ends a ponder search, stays far inside the 25 s
        // and more left; a depth of 30 that ran on past the clock would take minutes.
        EXPECT_TRUE(within("the move", took, t.alloc + 2000));
    };
    turn("e2e4", 3000, 3);
    turn(pick(g, "d2d4"), 2900, 3); // "time" keeps the cap
    e.send("hard");
    turn(pick(g, "g1f3"), 2800, 3);
    turn(pick(g, "b1c3"), 2700, 3); // a ponder search ran before this turn
    EXPECT_NE(e.s.output().find("pondered for "), std::string::npos);
    e.send("easy");
    // A deep cap leaves the clock in charge: the move still comes within the budget.
    e.send("sd 30");
    turn(pick(g, "f1e2"), 2600, 30);
    // "level" clears the cap.
    e.send("level 40 0:30 0");
    turn(pick(g, "c1e3"), 2500, 48);
}

TEST(XboardClock, DepthCapClearedByNewAndSt) {
    for (const char* clearer : {"new", "st 1"}) {
        SCOPED_TRACE(clearer);
        cXboard e(LogOn);
        const sThink t = thinkafter(e, {"sd 2", "level 40 0:30 0", "sd 2", clearer, "time 3000"});
        EXPECT_EQ(t.depth, 48u);
    }
    // Without any clock, "sd" alone gives a depth-limited search with the whole budget.
    cXboard e(LogOn);
    const std::size_t at = e.mark();
    const sThink t = thinkafter(e, {"sd 5"}, nullptr, false);
    EXPECT_EQ(t.depth, 5u);
    checkthinking(e.since(at), 5, 1000000);
    EXPECT_NE(e.since(at).find("\n5 "), std::string::npos); // the last iteration is the cap's
}

TEST(XboardClock, DepthZeroPlaysTheFirstLegalMove) {
    cXboard e;
    cGame g;
    ASSERT_TRUE(g.play("e2e4"));
    e.send("new");
    e.send("sd 0");
    e.send("usermove e2e4");
    // No search, so no best move: the first legal move, and no expected reply to name.
    EXPECT_EQ(e.move(), g.legal()[0]);
    EXPECT_EQ(e.expect("^pondermove"), "pondermove ");
}

TEST(XboardClock, FixedSecondPerMove) {
    cXboard e;
    cGame g;
    e.send("new");
    e.send("st 1");
    e.sync();
    for (const char* wish : {"e2e4", "g1f3", "f1c4"}) {
        const std::string ours = pick(g, wish);
        SCOPED_TRACE(ours);
        ASSERT_TRUE(g.play(ours));
        const std::size_t at = e.mark();
        std::string reply;
        const sTimed took = timed(e, [&] {
            e.send("usermove " + ours);
            reply = e.move();
        });
        // The second is the whole time of the move, by the engine's own clock and from outside.
        checkthinking(e.since(at), 48, 100);
        EXPECT_TRUE(within("st 1", took, 1000));
        ASSERT_TRUE(g.play(reply)) << reply;
    }
}

TEST(XboardClock, IncrementsAndTinyClocksMoveBeforeTheTimeRunsOut) {
    struct Case {
        std::string level;
        long centis; // time left on both clocks
        long alloc;
    };
    const std::vector<Case> cases = {
        {"level 0 0:02 1", 150, 1050}, // a thirtieth of 1.5 s plus the 1 s increment
        {"level 40 0:02 1", 150, 538}, // 1.5 s / 40 plus 1 s, less the control's margin
        {"level 0 0:01 0", 30, 10},    {"level 0 0:01 0", 10, 3},
        {"level 0 0:01 5", 40, 300}, // an increment bigger than the time left: the margin stays
        {"level 0 0:01 0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + " time " + std::to_string(c.centis));
        cXboard e(LogOn);
        cGame g;
        e.send("new");
        e.send(c.level);
        e.sync();
        for (const char* wish : {"e2e4", "d2d4", "g1f3"}) {
            const std::string ours = pick(g, wish);
            ASSERT_TRUE(g.play(ours));
            e.send("time " + std::to_string(c.centis));
            e.send("otim " + std::to_string(c.centis));
            const std::size_t at = e.mark();
            std::string reply;
            const sTimed took = timed(e, [&] {
                e.send("usermove " + ours);
                reply = e.move();
            });
            ASSERT_TRUE(g.play(reply)) << reply;
            // The move comes before the time left runs out, by the engine's own clock and from
            // outside; with no time at all it still comes at once.
            const long bound = c.centis > 0 ? c.centis * 10 : 500;
            checkthinking(e.since(at), 48, bound / 10);
            EXPECT_TRUE(within(ours, took, bound));
        }
        e.sync();
        const std::vector<sThink> t = e.thinks();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.front().alloc, c.alloc);
    }
}

TEST(XboardClock, JoiningWithGoUsesTheEnginesOwnClockAndMovesMade) {
    cXboard e(LogOn);
    cGame g;
    e.send("new");
    e.send("force");
    e.send("level 40 0:30 0");
    for (const char* m : {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "d2d3", "f8c5", "c2c3", "d7d6"}) {
        ASSERT_TRUE(g.play(m));
        e.send(std::string("usermove ") + m);
    }
    // In force mode "time" lands on black's clock and "otim" on white's; the engine, joining as
    // white, must search with its own.
    e.send("time 3000");
    e.send("otim 6000");
    e.send("go");
    std::string reply = e.move();
    ASSERT_TRUE(g.play(reply)) << reply;
    e.sync();
    sThink t = e.thinks().back();
    EXPECT_EQ(t.wtime, 30000);
    EXPECT_EQ(t.btime, 60000);
    EXPECT_EQ(t.togow, 35u); // white has made 5 of its 40 moves
    EXPECT_EQ(t.alloc, 30000 / 35 - 499);
    // The next turn counts the engine's move too.
    const std::string ours = g.legal()[0];
    ASSERT_TRUE(g.play(ours));
    e.send("time 2900");
    e.send("otim 5900");
    e.send("usermove " + ours);
    reply = e.move();
    ASSERT_TRUE(g.play(reply)) << reply;
    e.sync();
    t = e.thinks().back();
    EXPECT_EQ(t.togow, 34u);
    EXPECT_EQ(t.wtime, 29000);
}

TEST(XboardClock, MovesToGoStartsAgainAfterTheControl) {
    cXboard e(LogOn);
    cGame g;
    e.send("new");
    e.send("level 3 0:30 0");
    std::vector<unsigned> togo;
    for (int i = 0; i < 4; ++i) {
        const std::string ours = g.legal()[0];
        ASSERT_TRUE(g.play(ours));
        e.send("time 100");
        e.send("otim 100");
        e.send("usermove " + ours);
        const std::string reply = e.move();
        ASSERT_TRUE(g.play(reply)) << reply;
        e.sync();
        togo.push_back(e.thinks().back().togob);
    }
    EXPECT_EQ(togo, (std::vector<unsigned>{3, 2, 1, 3}));
}

} // namespace
