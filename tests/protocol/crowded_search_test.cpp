// Searches in crowded positions, where the capture search below one root move runs to millions of
// nodes: the engine keeps to its clock and obeys every line at once, in its first iterations as in the
// later ones, in both protocols and in analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "protocol/uci_session.h"
#include "protocol/xboard_helpers.h"
#include "variant.h"

namespace {
// Fourteen queens; three queens a side among many other pieces. Neither ends its second iteration in
// a second, and the first takes longer than a GUI line may wait.
const std::vector<std::string> Crowded = {
    "qqqqkqqq/8/8/8/8/8/8/QQQQKQQQ w - - 0 1",
    "3q2nK/3kpppP/r1pP1Pp1/2bQ3R/NP4P1/3q1Qq1/1nRB1Br1/Q2qbN1Q w - - 0 1",
};

// The longest wait for the answer to a line sent during a search, beside the transport's own time: the
// poll comes every 2048 nodes, which the sanitizer build, an emulator or wine make slower, but a search
// that does not poll keeps a line waiting for seconds.
constexpr long PromptMs = 500;
// The longest wait for the program to end after "quit" or the end of input: its exit also frees its
// tables and, in the sanitizer build, runs the leak check over them; the xboard session tests allow
// the same 2 s for the end of input during a search.
constexpr long ExitMs = 2000;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool isamove(const std::string& line, const std::string& prefix) {
    return std::regex_search(line, std::regex("^" + prefix + "[a-h][1-8][a-h][1-8][qrbn]?( |$)"));
}
} // namespace

TEST(CrowdedSearch, UciKeepsItsClockAndAnswersAtOnce) {
    for (const std::string& fen : Crowded) {
        SCOPED_TRACE(fen);
        cUci u;
        u.s.send("position fen " + fen);
        u.sync();

        std::string best;
        const sTimed move = timed(u, [&] {
            u.s.send("go movetime 100");
            best = u.s.expect("^bestmove ", UciReplyMs);
        });
        EXPECT_TRUE(isamove(best, "bestmove "));
        EXPECT_TRUE(within("go movetime 100", move, 100 + PromptMs));

        // The round trips are timed while no search runs, so that they measure the transport only.
        const long before = timeof([&] { u.sync(); });
        const std::size_t mark = u.s.output().size();
        u.s.send("go infinite");
        pause(20);
        sTimed ready, stop;
        ready.took = timeof([&] {
            u.s.send("isready");
            u.s.expect("^readyok$", UciReplyMs);
        });
        // Answered within the first two iterations, which take far longer here.
        EXPECT_EQ(u.s.output().find("info depth 2 ", mark), std::string::npos) << u.s.output();
        stop.took = timeof([&] {
            u.s.send("stop");
            best = u.s.expect("^bestmove ", UciReplyMs);
        });
        EXPECT_TRUE(isamove(best, "bestmove "));
        ready.allowance = stop.allowance = std::max(before, timeof([&] { u.sync(); }));
        EXPECT_TRUE(within("isready during the search", ready, PromptMs));
        EXPECT_TRUE(within("stop", stop, PromptMs));
    }
}

TEST(CrowdedSearch, XboardKeepsItsClockAndAnswersAtOnce) {
    for (const std::string& fen : Crowded) {
        SCOPED_TRACE(fen);
        xb::cXboard e;
        e.send("protover 2");
        e.send("force");
        e.send("setboard " + fen);
        e.send("st 1");
        e.sync();
        std::string move;
        const sTimed st = timed(e, [&] {
            e.send("go");
            move = e.move();
        });
        EXPECT_FALSE(move.empty());
        EXPECT_TRUE(within("st 1", st, 1000 + PromptMs));

        // A line that stops a search answers it at once: a ping, a move now, and in analysis a ping
        // and the end of analysis.
        struct Stop {
            const char* search; // what starts the search
            const char* line;   // what is sent 50 ms into it
            const char* answer; // the answer's pattern
        };
        const Stop stops[] = {
            {"go", "ping 7", "^pong 7$"},
            {"go", "?", "^move "},
            {"analyze", "ping 8", "^pong 8$"},
            {"analyze", "exit", "^pong 9$"},
        };
        e.send("st 60");
        for (const Stop& stop : stops) {
            SCOPED_TRACE(stop.line);
            e.send("force");
            e.send("setboard " + fen);
            // The round trips are timed while no search runs, so that they measure the transport only.
            const long before = timeof([&] { e.sync(); });
            e.send(stop.search);
            pause(50);
            sTimed t;
            t.took = timeof([&] {
                e.send(stop.line);
                if (std::string(stop.line) == "exit") e.send("ping 9");
                e.expect(stop.answer);
            });
            e.send("force");
            e.sync();
            t.allowance = std::max(before, timeof([&] { e.sync(); }));
            EXPECT_TRUE(within(stop.line, t, PromptMs));
        }
    }
}

TEST(CrowdedSearch, QuitAndTheEndOfInputEndTheSearchAtOnce) {
    struct Case {
        const char* name;
        bool uci;
        std::vector<std::string> lines; // after the position, up to the search that runs
        bool closeinput;                // the end of input instead of "quit"
    };
    const std::vector<Case> cases = {
        {"uci go infinite, quit", true, {"go infinite"}, false},
        {"uci go movetime, end of input", true, {"go movetime 60000"}, true},
        {"xboard go, quit", false, {"st 60", "go"}, false},
        {"xboard analysis, end of input", false, {"analyze"}, true},
        {"xboard sd 30 on a game clock, quit", false, {"sd 30", "level 0 5 0", "time 30000", "go"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSession s;
        s.writefile("kestrum.ini", "tablehash 16\n");
        s.start();
        if (c.uci) {
            s.send("uci");
            s.send("position fen " + Crowded[0]);
        } else {
            s.send("xboard");
            s.send("protover 2");
            s.send("force");
            s.send("setboard " + Crowded[0]);
        }
        // The round trip is timed before the search starts, once the start-up is over; after the exit
        // there is none to time.
        auto roundtrip = [&](int n) {
            s.send(c.uci ? "isready" : "ping " + std::to_string(n));
            s.expect(c.uci ? "^readyok$" : "^pong " + std::to_string(n) + "$", xb::Wait);
        };
        roundtrip(1);
        sTimed t;
        t.allowance = timeof([&] { roundtrip(2); });
        for (const std::string& line : c.lines)
            s.send(line);
        pause(50);
        t.took = timeof([&] {
            if (c.closeinput)
                s.closeinput();
            else
                s.send("quit");
            EXPECT_TRUE(s.expect_exit(0, xb::Wait));
        });
        EXPECT_TRUE(within(c.closeinput ? "end of input" : "quit", t, ExitMs));
    }
}
