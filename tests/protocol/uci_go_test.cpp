// UCI "go" through pipes: depth and clock limits, infinite and ponder searches and what ends them,
// the bestmove line, and the lines that arrive while a search runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "protocol/enginelog.h"
#include "protocol/uci_session.h"
#include "search/searchmode.h"
#include "variant.h"

namespace {
const std::string Info =
    "^info depth ([0-9]+) score cp -?[0-9]+  time ([0-9]+) nodes [0-9]+ pv  ([a-h][1-8][a-h][1-8][qrbn]?)";
const std::string Move = "[a-h][1-8][a-h][1-8][qrbn]?";
const char* Stalemate = "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
const char* Mated = "position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1";

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The move a bestmove block ends with.
std::string bestof(const std::string& block) {
    std::smatch m;
    const std::string pattern = "\nbestmove (" + Move + "|0000)( ponder " + Move + ")?$";
    return std::regex_search(block, m, std::regex(pattern)) ? m[1].str() : "none";
}

// Whether a bestmove block answers with a move (not "0000").
bool playsamove(const std::string& block) { return std::regex_match(bestof(block), std::regex(Move)); }

// The first move of each info line of a block.
std::vector<std::string> pvheads(const std::string& block) {
    std::vector<std::string> heads;
    for (const auto& line : matching(block, "^info ")) {
        std::smatch m;
        heads.push_back(std::regex_search(line, m, std::regex(Info)) ? m[3].str() : "bad line: " + line);
    }
    return heads;
}

// The time of each info line of a block, as the engine's clock gave it.
std::vector<long> infotimes(const std::string& block) {
    std::vector<long> times;
    for (const auto& line : matching(block, "^info ")) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex(Info))) times.push_back(std::stol(m[2].str()));
    }
    return times;
}

// The latest time, by the engine's clock, at which a search with this budget may report an iteration.
// Iterations 1 and 2 run to at least 50 ms where the move's time allows; any iteration may end after
// its deadline by the work between two looks at the clock, 2048 nodes: under a millisecond natively,
// a few under the sanitizers or an emulator, so 100 ms leaves the scheduler ample room.
long iterationdeadline(long budget) { return std::max(budget, 50L) + 100; }
} // namespace

TEST(UciGo, DepthGivesOneInfoLinePerIterationThenTheLastBestMove) {
    cUci u;
    u.s.send("position startpos moves e2e4");
    u.sync();
    for (unsigned depth = 1; depth <= 4; ++depth) {
        SCOPED_TRACE(depth);
        const std::string block = u.go("go depth " + std::to_string(depth));
        const auto lines = matching(block, "^info ");
        ASSERT_EQ(lines.size(), depth) << block;
        for (unsigned d = 1; d <= depth; ++d)
            EXPECT_EQ(lines[d - 1].rfind("info depth " + std::to_string(d) + " score cp ", 0), 0u) << block;
        const auto heads = pvheads(block);
        EXPECT_EQ(bestof(block), heads.back()) << block;
        EXPECT_EQ(u.sync(), "");
    }
}

TEST(UciGo, WithoutAnIterationTheBestMoveIsTheFirstLegalMoveOrNone) {
    cUci u;
    struct Case {
        const char* position;
        const char* go;
        const char* best; // empty: any legal-looking move
        int infos;        // info lines; -1: any number
    } cases[] = {
        {"position startpos", "go depth 0", "", 0},
        {"position startpos", "go depth", "", 0},
        {"position fen 4k3/8/8/8/8/8/3qr3/4K3 w - - 0 1", "go depth 0", "e1f1", 0}, // the only move
        {Stalemate, "go depth 0", "0000", 0},
        {Stalemate, "go depth 3", "0000", 3},
        {Mated, "go depth 3", "0000", 3},
        {Mated, "go movetime 100", "0000", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " / " + c.go);
        u.s.send(c.position);
        u.sync();
        const std::string block = u.go(c.go);
        if (*c.best) {
            EXPECT_EQ(bestof(block), c.best) << block;
        } else {
            EXPECT_TRUE(playsamove(block)) << block;
        }
        if (c.infos >= 0) {
            EXPECT_EQ(matching(block, "^info ").size(), unsigned(c.infos)) << block;
        }
        EXPECT_EQ(u.sync(), "");
    }
}

TEST(UciGo, ClockLimitsEndTheSearchWithinTheTimeLeft) {
    struct Case {
        const char* name;
        const char* position;
        const char* go;
        long budget;  // ms: what the engine allocates, as its log says
        long atleast; // ms: the budget was used
        long within;  // ms: the bestmove came before this, the transport aside
    } cases[] = {
        {"movetime", "position startpos", "go movetime 1000", 800, 600, 1000},
        {"movetime under the margin", "position startpos", "go movetime 50", 0, 0, 1000},
        // A fixed time per move beside the mover's clock is held to that clock, before or after it.
        {"movetime before a shorter clock", "position startpos", "go movetime 1000 wtime 500 btime 500", 400,
         300, 500},
        {"movetime after a shorter clock", "position startpos", "go wtime 500 btime 500 movetime 1000", 400,
         300, 500},
        {"movetime, black's shorter clock", "position startpos moves e2e4",
         "go movetime 1000 wtime 600000 btime 500", 400, 300, 500},
        {"movetime, the opponent's clock shorter", "position startpos", "go movetime 1000 wtime 600000 btime 500",
         800, 600, 1000},
        {"movetime, a shorter clock with increments and moves to go", "position startpos",
         "go movetime 1000 wtime 500 btime 500 winc 100 binc 100 movestogo 10", 400, 300, 500},
        {"movetime inside the clock", "position startpos", "go movetime 1000 wtime 3000 btime 3000", 800, 600,
         1000},
        {"white's clock", "position startpos", "go wtime 3000 btime 600000", 100, 0, 3000},
        {"black's clock", "position startpos moves e2e4", "go wtime 600000 btime 3000", 100, 0, 3000},
        {"increments", "position startpos", "go wtime 3000 btime 600000 winc 1000 binc 0", 1100, 800, 3000},
        {"black's increment", "position startpos moves e2e4", "go btime 3000 wtime 3000 winc 0 binc 1000",
         1100, 800, 3000},
        {"moves to go", "position startpos", "go wtime 3000 btime 3000 movestogo 2", 1001, 700, 3000},
        {"black's moves to go", "position startpos moves e2e4", "go wtime 3000 btime 3000 movestogo 2", 1001,
         700, 3000},
        // Clocks too short to measure against: the answer comes at once.
        {"tiny clock", "position startpos", "go wtime 1 btime 1", 0, 0, 1000},
        {"zero clock", "position startpos", "go wtime 0 btime 0 winc 0 binc 0", 0, 0, 1000},
        {"negative clock", "position startpos", "go wtime -5000 btime -5000", 0, 0, 1000},
        {"increment with no time left", "position startpos", "go wtime -100 btime -100 winc 2000 binc 2000",
         0, 0, 1000},
        // An increment beyond 32 bits is read whole, and the budget is held to the time left.
        {"huge increment", "position startpos", "go wtime 3000 btime 3000 winc 4294967296 binc 4294967296",
         2900, 2000, 3000},
        {"no limits at all", "position startpos", "go", 0, 0, 1000},
        {"unknown limits only", "position startpos", "go nodes 100000 mate 3", 0, 0, 1000},
    };
    cUci u("log on\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        u.s.send(c.position);
        u.sync();
        std::string block;
        const sTimed t = timed(u, [&] { block = u.go(c.go); });
        EXPECT_GE(t.took, c.atleast) << block;
        EXPECT_TRUE(within(c.go, t, c.within)) << block;
        // The engine's own clock: the budget it allocated and the times of the iterations it reports.
        const std::vector<sThink> thinks = thinkblocks(enginelog(u.s));
        ASSERT_FALSE(thinks.empty());
        EXPECT_EQ(thinks.back().alloc, c.budget);
        for (long time : infotimes(block))
            EXPECT_LE(time, iterationdeadline(c.budget)) << block;
        // Iterations 1 and 2 always finish, so there is a move to play.
        EXPECT_GE(matching(block, "^info ").size(), 2u) << block;
        EXPECT_TRUE(playsamove(block)) << block;
    }
}

TEST(UciGo, ADepthIsACapBesideTheClockInEitherOrder) {
    cUci u;
    for (const char* go : {"go depth 2 wtime 600000 btime 600000", "go wtime 600000 btime 600000 depth 2",
                           "go depth 2 movetime 600000", "go depth 2 winc 600000 binc 600000"}) {
        SCOPED_TRACE(go);
        const std::string block = u.go(go);
        EXPECT_EQ(matching(block, "^info ").size(), 2u) << block;
    }
    // A depth of 40 takes far longer than any of these clocks: the clock ends the search.
    const struct {
        const char* go;
        long budget, timeleft; // ms
    } clocked[] = {
        {"go depth 40 wtime 3000 btime 3000", 100, 3000},
        {"go wtime 3000 btime 3000 depth 40", 100, 3000},
        {"go movetime 500 depth 40", 300, 500},
    };
    for (const auto& c : clocked) {
        SCOPED_TRACE(c.go);
        std::string block;
        const sTimed t = timed(u, [&] { block = u.go(c.go); });
        EXPECT_TRUE(within(c.go, t, c.timeleft)) << block;
        for (long time : infotimes(block))
            EXPECT_LE(time, iterationdeadline(c.budget)) << block;
    }
}

TEST(UciGo, InfiniteSearchesUntilStopAndAnswersIsreadyMeanwhile) {
    cUci u;
    u.s.send("position startpos moves d2d4");
    u.s.send("go infinite");
    pause(1500);
    const std::string meanwhile = u.sync();
    EXPECT_GE(matching(meanwhile, "^info ").size(), 3u) << meanwhile;
    EXPECT_EQ(matching(meanwhile, "bestmove").size(), 0u) << meanwhile;
    pause(500);
    EXPECT_EQ(matching(u.sync(), "bestmove").size(), 0u);
    u.s.send("stop");
    const std::string block = u.bestmove();
    EXPECT_TRUE(playsamove(block)) << block;
    // "stop" ended the search and is not run again as a command.
    EXPECT_EQ(u.sync(), "");
}

TEST(UciGo, ASearchThatEndsByItselfAnswersOnlyAfterItsEndingLine) {
    struct Case {
        const char* position;
        const char* go;
        const char* ending;
    } cases[] = {
        {Stalemate, "go infinite", "stop"},
        {Mated, "go infinite", "stop"},
        {Stalemate, "go ponder wtime 1000 btime 1000", "ponderhit"},
        {Mated, "go ponder wtime 1000 btime 1000", "stop"},
    };
    cUci u;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " / " + c.go);
        u.s.send(c.position);
        u.s.send(c.go);
        u.s.expect("^info depth 48 ");
        pause(300);
        EXPECT_EQ(matching(u.sync(), "bestmove").size(), 0u);
        EXPECT_EQ(u.sync(), "");
        u.s.send(c.ending);
        EXPECT_EQ(bestof(u.bestmove()), "0000");
        EXPECT_EQ(u.sync(), "");
    }
}

TEST(UciGo, PonderhitTurnsThePonderSearchIntoATimedOne) {
    cUci u;
    u.s.send("setoption name Ponder value true");
    // The round trips are timed while no search runs, so that they measure the transport only.
    sTimed hit;
    hit.allowance = timeof([&] { u.sync(); });
    // White ponders; its clock gives a budget of 1000 ms, Black's would give 20000 ms.
    u.s.send("position startpos moves e2e4 e7e5");
    u.s.send("go ponder wtime 30000 btime 600000");
    pause(1500);
    EXPECT_EQ(matching(u.sync(), "bestmove").size(), 0u);
    std::string block;
    hit.took = timeof([&] {
        u.s.send("ponderhit");
        block = u.bestmove();
    });
    hit.allowance = std::max(hit.allowance, timeof([&] { EXPECT_EQ(u.sync(), ""); }));
    EXPECT_GE(hit.took, 700) << block;
    // Five times White's budget, a quarter of the 20000 ms Black's clock would give.
    EXPECT_TRUE(within("ponderhit", hit, 5000)) << block;
    EXPECT_TRUE(playsamove(block)) << block;

    u.s.send("position startpos moves e2e4 e7e5 g1f3");
    sTimed stop;
    stop.allowance = timeof([&] { u.sync(); });
    u.s.send("go ponder wtime 30000 btime 30000");
    pause(1000);
    std::string stopped;
    stop.took = timeof([&] {
        u.s.send("stop");
        stopped = u.bestmove();
    });
    stop.allowance = std::max(stop.allowance, timeof([&] { EXPECT_EQ(u.sync(), ""); }));
    // The search polls its input every 2048 nodes; one that missed the stop would ponder on for good.
    EXPECT_TRUE(within("stop", stop, 1000)) << stopped;
    EXPECT_TRUE(playsamove(stopped)) << stopped;
}

TEST(UciGo, ThePonderOptionAddsTheExpectedReply) {
    cUci u;
    u.s.send("setoption name Ponder value true");
    std::string block = u.go("go depth 4");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(block, m, std::regex("\nbestmove (" + Move + ") ponder (" + Move + ")$")))
        << block;
    const auto lines = matching(block, "^info depth 4 ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("pv  " + m[1].str() + " " + m[2].str()), std::string::npos) << block;

    u.s.send("setoption name Ponder value false");
    block = u.go("go depth 4");
    EXPECT_TRUE(std::regex_search(block, std::regex("\nbestmove " + Move + "$"))) << block;
    // Neither word: the option stays as it is.
    u.s.send("setoption name Ponder value maybe");
    block = u.go("go depth 2");
    EXPECT_TRUE(std::regex_search(block, std::regex("\nbestmove " + Move + "$"))) << block;
}

TEST(UciGo, QuitOrTheEndOfInputDuringASearchEndsAfterTheBestmoveLine) {
    for (const char* position : {"position startpos", Stalemate}) {
        for (bool quit : {true, false}) {
            SCOPED_TRACE(std::string(position) + (quit ? " / quit" : " / end of input"));
            cUci u;
            u.s.send(position);
            u.s.send("go infinite");
            u.s.expect("^info depth 3 ");
            if (quit)
                u.s.send("quit");
            else
                u.s.closeinput();
            const std::string rest = u.s.readall(UciReplyMs);
            EXPECT_TRUE(std::regex_search(rest, std::regex("\nbestmove (" + Move + "|0000)\n$"))) << rest;
            EXPECT_EQ(rest.find("unknown"), std::string::npos) << rest;
            EXPECT_TRUE(u.s.expect_exit(0));
        }
    }
}

TEST(UciGo, ALineThatEndsASearchRunsAfterItsBestmoveLine) {
    cUci u;
    u.s.send("go infinite");
    u.s.expect("^info depth 3 ");
    u.s.send("position startpos moves e2e4");
    std::string block = u.bestmove();
    EXPECT_TRUE(playsamove(block)) << block;
    EXPECT_NE(u.sync().find(" key "), std::string::npos); // the board print of the played list
    const std::string key = u.key();
    u.s.send("position startpos moves e2e4");
    u.sync();
    EXPECT_EQ(u.key(), key);

    // A "go" sent during a search is the next search.
    u.s.send("go infinite");
    u.s.expect("^info depth 3 ");
    u.s.send("go depth 1");
    block = u.bestmove();
    block = u.bestmove();
    EXPECT_EQ(matching(block, "^info ").size(), 1u) << block;
    EXPECT_EQ(u.sync(), "");
}

TEST(UciGo, TheWindowsBuildWritesTheModeAtEveryAllocation) {
    // A normal, an infinite and a ponder search that a ponder hit turns into a timed one: four
    // allocations, each written as its mode by the Windows build, none by the others.
    cUci u;
    std::string out = u.go("go depth 2");
    u.s.send("go infinite");
    u.s.expect("^info depth 3 ");
    u.s.send("stop");
    out += u.bestmove();
    u.s.send("go ponder wtime 2000 btime 2000");
    u.s.expect("^info depth 3 ");
    u.s.send("ponderhit");
    out += u.bestmove();
    const std::vector<std::string> modes = matching(out, "mode");
    if (ShowsAllocationMode) {
        EXPECT_EQ(modes, (std::vector<std::string>{"mode = 32", "mode = 16", "mode = 8", "mode = 32"}))
            << out;
        EXPECT_NE(out.find(modeline(SearchNormal) + "info depth 1 "), std::string::npos) << out;
    } else {
        EXPECT_TRUE(modes.empty()) << out;
    }
}
