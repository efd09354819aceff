// The built program from its start to its first protocol word: the words it waits for, the end of
// input, the interrupt signal and the exit status of each mode.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/buildvariant.h"
#include "protocol/session.h"

namespace {
const std::string Unknown = "> use 'uci' or 'xboard' or 'quit'";

TEST(Startup, StartsAndExitsWithStatusZeroAtEndOfInput) {
    cSession s;
    ASSERT_TRUE(s.start());
    s.closeinput();
    EXPECT_EQ(s.readall(), "\n ini file not found \n");
    EXPECT_TRUE(s.expect_exit(0));
}

TEST(Startup, FirstWords) {
    const struct {
        const char* input;
        std::string output;
    } cases[] = {
        {"quit\n", ""},
        {"", ""},
        {"hello\n", "\nunknown command <hello" + Unknown},
        {"UCI\nucinewgame\nXboard quit\nuci\n", "\nunknown command <UCI" + Unknown +
                                                    "\nunknown command <ucinewgame" + Unknown +
                                                    "\nunknown command <Xboard" + Unknown},
        {" \t\n\r\n  quitx  quit", "\nunknown command <quitx" + Unknown},
        {"a\r\nb", "\nunknown command <a" + Unknown + "\nunknown command <b" + Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        cSession s;
        s.writefile("kestrum.ini", "");
        ASSERT_TRUE(s.start());
        s.sendraw(c.input);
        s.closeinput();
        EXPECT_EQ(s.readall(), c.output);
        EXPECT_TRUE(s.expect_exit(0));
    }
}

TEST(Startup, UciAfterBlankLinesAndAnUnknownWord) {
    cSession s;
    ASSERT_TRUE(s.start());
    s.sendraw("\n\n   \t");
    s.send("hello");
    EXPECT_EQ(s.expect("unknown command"), "unknown command <hello" + Unknown);
    s.send("  uci");
    s.expect("^uciok$");
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
}

TEST(Startup, RestOfTheUciLineIsTheFirstUciCommand) {
    cSession s;
    ASSERT_TRUE(s.start());
    s.send("uci isready");
    s.expect("^uciok$");
    s.expect("^readyok$");
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
}

TEST(Startup, XboardEntersTheXboardLoop) {
    cSession s;
    ASSERT_TRUE(s.start());
    s.send("xboard");
    s.send("protover 2");
    s.expect("^feature ");
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
}

TEST(Startup, OverlongWordIsOneUnknownCommand) {
    cSession s;
    s.writefile("kestrum.ini", "");
    ASSERT_TRUE(s.start());
    s.send(std::string(600, 'u') + "ci");
    s.send("uci");
    s.expect("^uciok$");
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
    const std::string& out = s.output();
    EXPECT_EQ(out.find("\nunknown command <uuuu"), 0u) << out;
    EXPECT_EQ(out.find("unknown command <", 2), std::string::npos) << out;
}

TEST(Startup, InterruptSignalIsIgnoredWhileWaiting) {
    if (WindowsBuild) GTEST_SKIP() << "Windows has no interrupt signal";
    cSession s;
    ASSERT_TRUE(s.start());
    s.expect("ini file not found");
    s.sendsignal(SIGINT);
    s.send("hello");
    s.expect("unknown command <hello>");
    s.sendsignal(SIGINT);
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
}

TEST(Startup, IniOption) {
    // Each file turns a book on under its own name; the book's not-found line shows which was read.
    const struct {
        std::vector<std::string> args;
        const char* output;
    } cases[] = {
        {{}, "book file [k.bin] was not found\n"},
        {{"-ini", "b.ini"}, "book file [b.bin] was not found\n"},
        {{"-ini", "a.ini", "-ini", "b.ini"}, "book file [b.bin] was not found\n"},
        {{"-ini", "a.ini", "-ini"}, "book file [a.bin] was not found\n"},
        {{"-ini"}, "book file [k.bin] was not found\n"},
        {{"x", "-INI", "b.ini", "ini"}, "book file [k.bin] was not found\n"},
        {{"-ini", "missing.ini"}, "\n ini file not found \n"},
        {{"-ini", "folder"}, "\n ini file not found \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args[0] + " ... " + c.args.back());
        cSession s;
        s.writefile("kestrum.ini", "book on\nbookname k.bin\n");
        s.writefile("a.ini", "book on\nbookname a.bin\n");
        s.writefile("b.ini", "book on\nbookname b.bin\n");
        std::filesystem::create_directory(s.path("folder"));
        ASSERT_TRUE(s.start(c.args));
        s.send("quit");
        EXPECT_EQ(s.readall(), c.output);
        EXPECT_TRUE(s.expect_exit(0));
    }
}

TEST(Startup, SwitchesAreWholeWordsAndTheLastOneWins) {
    const struct {
        std::vector<std::string> args;
        const char* output; // what the mode prints (the engine: nothing)
        int status;
    } cases[] = {
        // In another case or without its dash a switch is no switch: the engine starts.
        {{"-EPD"}, "", 0},
        {{"bookmake"}, "", 0},
        {{"-bookmaker"}, "", 0},
        {{"-epd", "-bookmake", "-p", "missing.pgn"}, "\n Welcome to Kestrum bookmaker", 1},
        {{"-bookmake", "-p", "missing.pgn", "-mirror", "-i", "pos.fen"}, "Mirror Eval Test Complete", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        cSession s;
        s.writefile("kestrum.ini", "");
        s.writefile("pos.fen", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1\n");
        ASSERT_TRUE(s.start(c.args));
        s.closeinput();
        const std::string out = s.readall();
        if (*c.output)
            EXPECT_NE(out.find(c.output), std::string::npos) << out;
        else
            EXPECT_EQ(out, "");
        EXPECT_TRUE(s.expect_exit(c.status)) << out;
    }
}
} // namespace
