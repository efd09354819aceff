// The session driver itself: its POSIX form proven on small shell scripts whose behaviour is known
// exactly, its Windows form (no shell there) on the engine itself.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "protocol/protocolwords.h"
#include "protocol/session.h"
#include "protocol/timing.h"

namespace {

TEST(ProtocolWords, AWordAfterOtherTextIsFoundAndEchoesAndProseAreNot) {
    const struct {
        const char* output;
        const char* glued;
    } cases[] = {
        {"\n hash table of 1024 MB could not be had, keeping 256 MBid name Kestrum 1.0\n",
         " hash table of 1024 MB could not be had, keeping 256 MBid name Kestrum 1.0"},
        {"\nunknown command <hi> use 'uci' or 'xboard' or 'quit'id name K\n",
         "unknown command <hi> use 'uci' or 'xboard' or 'quit'id name K"},
        {"\n8/8/8/8/8/8/8/K6k w - - 0 1pong 3\r\n", "8/8/8/8/8/8/8/K6k w - - 0 1pong 3"},
        {"info depth 2\nxmove e2e4\n", "xmove e2e4"},
        {"\nmove e2e4\npondermove e7e5\nbestmove e2e4 ponder e7e5\n", ""},
        {"\nunknown command <hi> use 'uci' or 'xboard' or 'quit'\nid name K\n", ""},
        {"unknown command info depth 3 readyok\nIllegal move: pong 1\n", ""},
        {" ERROR FEN - side not to move is in check < 4k3/8 b - - 0 1 >\n", ""},
        {"\n1/2-1/2 {stalemate (claimed by Kestrum)}\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gluedprotocolword(c.output), c.glued) << c.output;
}

#ifndef _WIN32

struct Script {
    cSession session{"/bin/sh"};
    explicit Script(const std::string& script) { session.start({"-c", script}); }
};

TEST(Session, TheMemoryLimitHoldsTheProgramsAddressSpace) {
    // An emulated test program cannot set it: qemu keeps the address-space limit to itself.
    if (!MemoryCanBeLimited) GTEST_SKIP() << "no memory limit here";
    cSession s("/bin/sh");
    s.limitmemory(400000000);
    ASSERT_TRUE(s.start({"-c", "ulimit -v"}));
    EXPECT_EQ(s.expect("^[0-9]+$"), "390625");
    EXPECT_TRUE(s.expect_exit(0));
}

TEST(Session, ConversationLinesAndExitStatus) {
    Script sh("while read l; do echo \"got $l\"; done; echo bye; exit 3");
    cSession& s = sh.session;
    s.send("hello");
    EXPECT_EQ(s.expect("^got "), "got hello");
    s.send("one");
    s.send("two");
    EXPECT_EQ(s.expect("two$"), "got two"); // "got one" is passed over
    s.closeinput();
    EXPECT_EQ(s.expect("bye"), "bye");
    EXPECT_TRUE(s.expect_exit(3));
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(s.output(), "got hello\ngot one\ngot two\nbye\n");
}

TEST(Session, LinesWithoutLineEnd) {
    // A prompt with no line end matches once output stops; a line written in pieces comes whole.
    Script sh("printf 'first\\n\\nprompt >> '; read a; printf 'move '; printf '%s\\n' \"$a\";"
              "printf '\\nlast'; sleep 30");
    cSession& s = sh.session;
    EXPECT_EQ(s.expect(">>"), "prompt >> ");
    s.send("e2e4");
    EXPECT_EQ(s.expect("^move"), "move e2e4");
    EXPECT_EQ(s.expect("last"), "last");
}

TEST(Session, ReadallIsByteExactAfterExpect) {
    Script sh("printf 'head\\na\\r\\nb\\n\\n\\tc'; printf 'problem' >&2");
    cSession& s = sh.session;
    EXPECT_EQ(s.expect("head"), "head");
    EXPECT_EQ(s.readall(), "a\r\nb\n\n\tc");
    EXPECT_TRUE(s.expect_exit(0));
    EXPECT_EQ(s.errors(), "problem");
}

TEST(Session, FilesLandInTheWorkingDirectory) {
    cSession s("/bin/sh");
    s.writefile("kestrum.ini", "hash 64\r\n");
    ASSERT_TRUE(s.start({"-c", "cat kestrum.ini; pwd; echo made > out.txt"}));
    EXPECT_EQ(s.readall(), "hash 64\r\n" + std::filesystem::canonical(s.dir()).string() + "\n");
    EXPECT_TRUE(s.expect_exit(0));
    EXPECT_TRUE(std::filesystem::exists(s.path("out.txt")));
}

TEST(Session, SignalsReachTheProgramWithDefaultDispositions) {
    std::signal(SIGINT, SIG_IGN); // not inherited: the program starts with the default action
    Script caught("trap 'echo caught; exit 5' INT; echo ready; while :; do sleep 0.05; done");
    EXPECT_EQ(caught.session.expect("ready"), "ready");
    caught.session.sendsignal(SIGINT);
    EXPECT_EQ(caught.session.expect("caught"), "caught");
    EXPECT_TRUE(caught.session.expect_exit(5));

    Script killed("echo ready; exec sleep 30");
    EXPECT_EQ(killed.session.expect("ready"), "ready");
    killed.session.sendsignal(SIGINT);
    EXPECT_NONFATAL_FAILURE(killed.session.expect_exit(0), "ended by signal 2");
    std::signal(SIGINT, SIG_DFL);
}

TEST(Session, BigTrafficBothWaysDoesNotDeadlock) {
    Script sh("cat");
    cSession& s = sh.session;
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "line " + std::to_string(i) + "\n";
    s.sendraw(big);
    s.closeinput();
    EXPECT_EQ(s.readall(), big);
    EXPECT_TRUE(s.expect_exit(0));
}

TEST(Session, FailuresComeQuicklyWithTheTranscriptAndKillTheProgram) {
    struct Case {
        std::string script;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"read l; echo \"got $l\"; sleep 30", "no matching line within 300 ms"},
        {"read l; echo \"got $l\"", "the output ended without a matching line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script sh(c.script);
        cSession& s = sh.session;
        auto start = std::chrono::steady_clock::now();
        testing::TestPartResultArray results;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            s.send("hello");
            EXPECT_EQ(s.expect("never", 300), "");
            // Later calls of a failed session do nothing and report nothing more.
            s.send("more");
            EXPECT_EQ(s.expect("never", 5000), "");
            EXPECT_FALSE(s.expect_exit(0, 5000));
        }
        // The first wait's 300 ms and a kill, against the 10 s that the later waits would add.
        EXPECT_LT(msince(start), 3000);
        ASSERT_EQ(results.size(), 1);
        std::string message = results.GetTestPartResult(0).message();
        EXPECT_NE(message.find(c.failure), std::string::npos) << message;
        EXPECT_NE(message.find("> hello\n< got hello\n"), std::string::npos) << message;
        EXPECT_NE(std::string(results.GetTestPartResult(0).file_name()).find("session_test"),
                  std::string::npos);
        EXPECT_FALSE(s.ok());
    }
}

TEST(Session, StuckProgramsTimeOut) {
    Script reader("sleep 30");
    std::string big(1 << 20, 'x');
    auto start = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(reader.session.sendraw(big, 300), "took no input");
    EXPECT_NONFATAL_FAILURE(
        {
            Script sh("sleep 30");
            sh.session.expect_exit(0, 300);
        },
        "still running after 300 ms");
    EXPECT_NONFATAL_FAILURE(
        {
            Script sh("echo partial; sleep 30");
            sh.session.readall(300);
        },
        "did not end");
    // Three waits of 300 ms and their kills, against the 30 s of each script's sleep.
    EXPECT_LT(msince(start), 5000);
}

#else

TEST(Session, ConversationLinesAndExitStatus) {
    cSession s;
    s.writefile("kestrum.ini", "");
    ASSERT_TRUE(s.start());
    s.send("hello");
    EXPECT_EQ(s.expect("^unknown command"), "unknown command <hello> use 'uci' or 'xboard' or 'quit'");
    s.send("uci");
    s.send("isready");
    EXPECT_EQ(s.expect("ready"), "readyok"); // the lines before it are passed over
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
    EXPECT_TRUE(s.ok());
    // The engine writes CR LF; the driver keeps a line feed.
    EXPECT_EQ(s.output().find('\r'), std::string::npos) << s.transcript();
    EXPECT_EQ(s.output().find("\nunknown command <hello>"), 0u) << s.transcript();
    EXPECT_NE(s.output().find("\nuciok\nunknown command \nreadyok\n"), std::string::npos) << s.transcript();
}

TEST(Session, BigTrafficBothWaysDoesNotDeadlock) {
    cSession s;
    s.writefile("kestrum.ini", "");
    ASSERT_TRUE(s.start());
    std::string big;
    for (int i = 0; i < 5000; ++i)
        big += "w" + std::to_string(i) + "\n";
    s.sendraw(big, 60000);
    s.closeinput();
    const std::string out = s.readall(60000);
    EXPECT_TRUE(s.expect_exit(0));
    std::size_t n = 0;
    for (auto at = out.find("unknown command <w"); at != std::string::npos;
         at = out.find("unknown command <w", at + 1))
        ++n;
    EXPECT_EQ(n, 5000u);
    EXPECT_NE(out.find("<w4999> use"), std::string::npos);
}

TEST(Session, FailuresComeQuicklyWithTheTranscriptAndKillTheProgram) {
    cSession s;
    s.writefile("kestrum.ini", "");
    ASSERT_TRUE(s.start());
    s.send("hello");
    s.expect("unknown command <hello>");
    auto start = std::chrono::steady_clock::now();
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        EXPECT_EQ(s.expect("never", 300), "");
        s.send("more");
        EXPECT_EQ(s.expect("never", 5000), "");
        EXPECT_FALSE(s.expect_exit(0, 5000));
    }
    // The first wait's 300 ms and a kill, against the 10 s that the later waits would add.
    EXPECT_LT(msince(start), 3000);
    ASSERT_EQ(results.size(), 1);
    std::string message = results.GetTestPartResult(0).message();
    EXPECT_NE(message.find("no matching line within 300 ms"), std::string::npos) << message;
    EXPECT_NE(message.find("> hello\n< \n< unknown command <hello>"), std::string::npos) << message;
    EXPECT_FALSE(s.ok());
}

TEST(Session, StuckProgramsTimeOut) {
    // The benchmark at a great depth runs long and reads no input.
    const struct {
        void (*act)(cSession&);
        const char* failure;
    } cases[] = {
        {[](cSession& s) { s.sendraw(std::string(1 << 20, 'x'), 300); }, "took no input"},
        {[](cSession& s) { s.expect_exit(0, 300); }, "still running after 300 ms"},
        {[](cSession& s) { s.readall(300); }, "did not end"},
    };
    auto start = std::chrono::steady_clock::now();
    for (const auto& c : cases) {
        cSession s;
        s.start({"-bench", "-i", KESTRUM_TESTDATA "/bench.fen", "-d", "40"});
        EXPECT_NONFATAL_FAILURE(c.act(s), c.failure);
    }
    // Three starts under wine, waits of 300 ms and kills, against a benchmark that runs for minutes.
    EXPECT_LT(msince(start), 10000);
}

#endif

TEST(Session, MissingProgramIsReported) {
    cSession s("/nonexistent/kestrum");
    ASSERT_TRUE(s.start());
    EXPECT_NONFATAL_FAILURE(s.expect_exit(0), "exited with 127");
    EXPECT_NE(s.errors().find("cannot execute"), std::string::npos);
    // A program that is not there is not started again.
    EXPECT_EQ(s.transcript().find("starting it again"), std::string::npos) << s.transcript();
}

#ifdef _WIN32

// Under wine a start can end before the program has run (CreateProcess: ERROR_INTERNAL_ERROR, 1359);
// such a start alone is made again, a few times, and a start that never succeeds is still reported.
TEST(Session, OnlyAStartThatEndedBeforeTheProgramRanIsMadeAgain) {
    static std::vector<unsigned> faults; // the error of each attempt in turn; 0 or none: a real start
    cSession::startfault = [](int attempt) {
        return static_cast<std::size_t>(attempt) <= faults.size() ? faults[attempt - 1] : 0u;
    };
    const struct {
        std::vector<unsigned> faults;
        int exit;           // the program's exit status
        int againnotes;     // starts made again
        const char* errors; // the driver's report in the program's standard error, if any
    } cases[] = {
        {{1359}, 0, 1, ""},
        {{1359, 1359, 1359, 1359}, 0, 4, ""},
        {{1359, 1359, 1359, 1359, 1359}, 127, 4, "(CreateProcess: error 1359; 5 starts tried)"},
        {{5}, 127, 0, "(CreateProcess: error 5)"},
        {{1359, 5}, 127, 1, "(CreateProcess: error 5; 2 starts tried)"},
    };
    for (const auto& c : cases) {
        faults = c.faults;
        cSession s;
        ASSERT_TRUE(s.start());
        if (c.exit == 0) {
            s.send("uci");
            s.expect("^uciok$");
            s.send("quit");
            EXPECT_TRUE(s.expect_exit(0));
        } else {
            EXPECT_NONFATAL_FAILURE(s.expect_exit(0), "exited with 127");
            EXPECT_NE(s.errors().find(c.errors), std::string::npos) << s.errors();
        }
        int notes = 0;
        const std::string transcript = s.transcript();
        for (std::size_t at = 0; (at = transcript.find("; starting it again", at)) != std::string::npos; ++at)
            ++notes;
        EXPECT_EQ(notes, c.againnotes) << transcript;
    }
    cSession::startfault = nullptr;
}

#endif

} // namespace
