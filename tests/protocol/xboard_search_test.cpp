// xboard searches that other lines end: pondering with a hit and a miss, analysis, an interrupt
// signal and "quit" during a search, and the perft suite run at the engine's turn.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "platform/buildvariant.h"
#include "protocol/xboard_helpers.h"

namespace {
using namespace xb;

// The "pondermove" line that follows the engine's move, and the move it names.
std::string expectedreply(cXboard& e) {
    const std::string line = e.expect("^pondermove ");
    return line.size() > 11 ? line.substr(11) : "";
}

// The log's think block that starts after the given text position.
std::string thinkblock(const std::string& log, std::size_t from) {
    const std::size_t at = log.find("Kestrum entering think", from);
    const std::size_t end = log.find("cSearcher::compute()", at);
    return at == std::string::npos ? "" : log.substr(at, end - at);
}

TEST(XboardSearch, PonderingWithAHitAndAMiss) {
    cXboard e("tablehash 16\nlog on\n");
    cGame g;
    e.send("new");
    e.send("hard");
    e.send("level 40 0:30 0");
    ASSERT_TRUE(g.play("e2e4"));
    e.send("time 3000");
    e.send("otim 3000");
    e.send("usermove e2e4");
    ASSERT_TRUE(g.play(e.move()));
    const std::string expected = expectedreply(e);
    ASSERT_FALSE(expected.empty());
    // The ponder search is under way once it writes thinking lines.
    e.expect(R"(^[3-9] )");

    // A hit: the expected reply comes; the ponder search ends and the engine searches again.
    const std::size_t at = e.mark();
    ASSERT_TRUE(g.play(expected));
    e.send("time 2900");
    e.send("otim 2900");
    e.send("usermove " + expected);
    e.expect(R"(^pondered for \d+$)");
    ASSERT_TRUE(g.play(e.move()));
    const std::string second = expectedreply(e);
    ASSERT_FALSE(second.empty());
    e.expect(R"(^[3-9] )");
    EXPECT_EQ(count(e.since(at), "pondered for "), 1);
    EXPECT_NE(e.since(at).find("******* handling interrupt command <time 2900>"), std::string::npos);

    // A miss: another move than the expected one.
    std::string other;
    for (const std::string& m : g.legal())
        if (m != second) other = m;
    ASSERT_TRUE(g.play(other));
    e.send("usermove " + other);
    e.expect(R"(^pondered for \d+$)");
    ASSERT_TRUE(g.play(e.move()));
    expectedreply(e);
    e.send("quit");
    EXPECT_TRUE(e.s.expect_exit(0, Wait));

    const std::string log = e.log();
    const std::size_t first = log.find("Kestrum entering think");
    const std::string hit = thinkblock(log, first + 1);
    const std::string miss = thinkblock(log, log.find("Kestrum entering think", first + 1) + 1);
    EXPECT_NE(hit.find("last move made " + expected + "\nwas pondering " + expected + "\n ponderhit \n"),
              std::string::npos)
        << hit;
    EXPECT_NE(miss.find("last move made " + other + "\nwas pondering " + second + "\n"), std::string::npos)
        << miss;
    EXPECT_EQ(miss.find("ponderhit"), std::string::npos) << miss;
    EXPECT_EQ(count(log, "Kestrum entering ponder\n"), 3);
    EXPECT_EQ(count(log, "called out of ponder, pondered for "), 3);
}

TEST(XboardSearch, AnalysisFollowsTheMovesWithoutPlayingAndEndsOnExit) {
    cXboard e;
    e.send("hard"); // no ponder search while analysing
    e.send("force");
    const std::size_t at = e.mark();
    e.send("analyze");
    e.expect(R"(^[3-9] )");
    e.send("usermove e2e4");
    e.expect(R"(^[3-9] -?\d+  \d+ \d+  [a-h][78][a-h][56])"); // black's moves now
    e.send("undo");
    e.expect(R"(^[3-9] -?\d+  \d+ \d+  [a-h][12][a-h][34])");
    e.send("exit");
    e.sync();
    const std::string out = e.since(at);
    EXPECT_FALSE(std::regex_search(out, std::regex("\n(move|pondermove) "))) << out;
    EXPECT_EQ(out.find("pondered"), std::string::npos);
    EXPECT_EQ(e.fen(), startfen);
    // After "exit" nothing more is searched.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::size_t after = e.mark();
    e.sync();
    EXPECT_TRUE(std::regex_match(e.since(after), std::regex("pong \\d+\n"))) << e.since(after);
}

TEST(XboardSearch, InterruptSignalDuringASearchIsIgnored) {
    if (WindowsBuild) GTEST_SKIP() << "Windows has no interrupt signal";
    cXboard e;
    cGame g;
    e.send("new");
    e.send("st 2");
    e.send("usermove e2e4");
    ASSERT_TRUE(g.play("e2e4"));
    e.expect(ThinkingLine); // the search is running
    const auto sent = std::chrono::steady_clock::now();
    e.s.sendsignal(SIGINT);
    EXPECT_TRUE(g.play(e.move()));
    EXPECT_GT(msince(sent), 500); // the search ran on to its time
    e.s.sendsignal(SIGINT);       // and while idle
    e.sync();
    e.send("quit");
    EXPECT_TRUE(e.s.expect_exit(0, Wait));
}

TEST(XboardSearch, EndOfInputDuringASearchOrAPonderSearchEndsTheProgram) {
    for (bool ponder : {false, true}) {
        SCOPED_TRACE(ponder ? "ponder search" : "search");
        cXboard e;
        e.send("new");
        e.send(ponder ? "hard" : "easy");
        e.send(ponder ? "st 1" : "st 60");
        e.sync();
        // The round trip is timed before the search starts; after the exit there is none to time.
        sTimed t;
        t.allowance = timeof([&] { e.sync(); });
        e.send("usermove e2e4");
        if (ponder) e.expect("^pondermove ");
        e.expect(R"(^[3-9] )"); // a search well under way
        t.took = timeof([&] {
            e.s.closeinput();
            EXPECT_TRUE(e.s.expect_exit(0, Wait));
        });
        // The exit also frees the tables, and under the sanitizers checks them for leaks; a search that
        // missed the end of input would run its 60 s, or ponder on for good.
        EXPECT_TRUE(within("end of input", t, 2000));
    }
}

TEST(XboardSearch, QuitDuringASearchPlaysTheMoveAndEnds) {
    cXboard e;
    cGame g;
    e.send("new");
    e.send("hard");
    e.send("st 20");
    e.sync();
    // The round trip is timed before the search starts; after the exit there is none to time.
    sTimed t;
    t.allowance = timeof([&] { e.sync(); });
    e.send("usermove e2e4");
    ASSERT_TRUE(g.play("e2e4"));
    e.expect(R"(^[3-9] )");
    t.took = timeof([&] {
        e.send("quit");
        EXPECT_TRUE(g.play(e.move()));
        e.expect("^pondermove");
        e.expect(R"(^\*\*\*\*\*\*\* handling interrupt command <quit>$)");
        EXPECT_TRUE(e.s.expect_exit(0, Wait));
    });
    // Half the 20 s that a search which missed the quit would run.
    EXPECT_TRUE(within("quit", t, 10000));
    EXPECT_EQ(e.s.output().find("pondered"), std::string::npos);
}

const std::string Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// Passing, failing and unreadable lines; the last one's counts lie beyond 32 bits (2^32 + 20 and
// 2^32 + 400), which must not pass for 20 and 400.
const std::string Suite = Start + " ;D1 20 ;D2 400\n" + Kiwipete + " ;D1 48 ;D2 2039\n" +
                          "no position here ;D1 1 ;D2 1\n" + Start + " ;D1 21 ;D2 401\n" + "\n" + Start +
                          " ;D1 4294967316 ;D2 4294967696\n";

TEST(XboardSearch, PerftSuiteAtTheEnginesTurn) {
    struct Case {
        std::string depth;
        std::vector<std::string> targets;
        std::vector<bool> pass;
    };
    const std::vector<Case> cases = {
        {"2", {"400", "2039", "1", "401", "4294967696"}, {true, true, false, false, false}},
        {"1", {"20", "48", "1", "21", "4294967316"}, {true, true, false, false, false}},
    };
    cXboard e("tablehash 16\n", {"perftsuite.epd", Suite});
    const std::vector<std::string> texts = {Start, Kiwipete, "no position here", Start, Start};
    cGame g;
    ASSERT_TRUE(g.play("d2d4"));
    e.send("force");
    e.send("usermove d2d4");
    for (const Case& c : cases) {
        SCOPED_TRACE("depth " + c.depth);
        e.send("perftfile");
        const std::size_t at = e.mark();
        e.send("go");
        e.expect(R"(^ Enter depth >> $)");
        e.send(c.depth);
        e.expect("^ 5 positions in total$");
        std::string summary = "\n 5 positions in total";
        for (std::size_t i = 0; i < 5; ++i)
            summary +=
                "\n position " + std::to_string(i + 1) + (c.pass[i] ? " PASSED" : " FAILED " + texts[i]);
        e.expect("^ position 5 ");
        // The game position comes back: the engine then plays its move in it, as "go" asked.
        const std::string reply = e.move();
        const std::string out = e.since(at);
        EXPECT_NE(out.find(summary + "\n"), std::string::npos) << out;
        for (std::size_t i = 0; i < 5; ++i) {
            if (i == 2) continue; // not a position: nothing counted
            const std::string target = "\n\n Target nodes = " + c.targets[i];
            const std::size_t t = out.find(target);
            ASSERT_NE(t, std::string::npos) << target;
            EXPECT_EQ(out.compare(t + target.size(), 9, "\n   FAIL\n") == 0, !c.pass[i]) << target;
        }
        EXPECT_EQ(count(out, "\n perft with depth " + c.depth + "\n"), 4);
        EXPECT_TRUE(g.play(reply)) << reply;
        e.send("force");
    }
    EXPECT_EQ(placement(e.fen()), placement(g.fen()));
}

TEST(XboardSearch, PerftSuiteWithoutItsFile) {
    cXboard e;
    e.send("perftfile");
    e.send("go");
    e.expect(R"(^ Enter depth >> $)");
    const std::size_t at = e.mark();
    e.send("3");
    e.expect("positions in total");
    EXPECT_EQ(
        e.since(at).rfind("\n\n file 'perftsuite.epd' could not be opened!\n 0 positions in total\n", 0), 0u)
        << e.since(at);
    cGame g;
    EXPECT_TRUE(g.play(e.move()));
}

} // namespace
