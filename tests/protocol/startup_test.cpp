// The built program from its start to its first protocol word: the words it waits for, the end of
// input, the interrupt signal and the exit status of each mode.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/buildvariant.h"
#include "protocol/protocolwords.h"
#include "protocol/session.h"
#include "search/book.h"

namespace {
// The tail of the reply to a refused word, starting with the '>' that closes it, so "<hello" +
// Unknown reads "<hello> use 'uci' or ...".
const std::string Unknown = "> use 'uci' or 'xboard' or 'quit'";

// With no kestrum.ini written, the ini report framed by newlines is the whole output, and ending
// input before any word still gives status 0.
TEST(Startup, StartsAndExitsWithStatusZeroAtEndOfInput) {
    cSession s;
    ASSERT_TRUE(s.start());
    s.closeinput();
    EXPECT_EQ(s.readall(), "\n ini file could not be opened \n");
    EXPECT_TRUE(s.expect_exit(0));
}

// The cases show how words are read. Case matters ("UCI" and "Xboard" are refused). Words are read
// one at a time, not by lines, so "Xboard quit" quits and the last "uci" is never read. "quitx" is
// not "quit". Whitespace-only lines give no reply. "\r\n" ends a line. A last word with no newline
// is still read.
TEST(Startup, FirstWords) {
    const struct {
        const char* input;
        std::string output;
    } cases[] = {
        {"quit\n", ""},
        {"", ""},
        {"hello\n", "\nunknown command <hello" + Unknown + "\n"},
        {"UCI\nucinewgame\nXboard quit\nuci\n", "\nunknown command <UCI" + Unknown + "\n" +
                                                    "\nunknown command <ucinewgame" + Unknown + "\n" +
                                                    "\nunknown command <Xboard" + Unknown + "\n"},
        {" \t\n\r\n  quitx  quit", "\nunknown command <quitx" + Unknown + "\n"},
        {"a\r\nb", "\nunknown command <a" + Unknown + "\n\nunknown command <b" + Unknown + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        cSession s;
        // An empty ini file keeps the ini report out, so only the replies to the words are
        // compared.
        s.writefile("kestrum.ini", "");
        ASSERT_TRUE(s.start());
        // The input goes out byte for byte, so cases can end without a newline or hold a bare
        // "\r".
        s.sendraw(c.input);
        // Cases such as "hello\n" send no quit; only the end of input lets them exit.
        s.closeinput();
        EXPECT_EQ(s.readall(), c.output);
        EXPECT_TRUE(s.expect_exit(0));
    }
}

TEST(Startup, UciAfterBlankLinesAndAnUnknownWord) {
    cSession s;
    ASSERT_TRUE(s.start());
    // Blank and whitespace-only input before the first word must draw no reply.
    s.sendraw("\n\n   \t");
    s.send("hello");
    // No ini file is written here, so the ini report comes first; expect skips it and returns the
    // first line that matches.
    EXPECT_EQ(s.expect("unknown command"), "unknown command <hello" + Unknown);
    s.send("  uci");
    s.expect("^uciok$");
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
}

TEST(Startup, RestOfTheUciLineIsTheFirstUciCommand) {
    cSession s;
    ASSERT_TRUE(s.start());
    // The UCI loop takes the rest of the "uci" line as its first command, so readyok follows uciok
    // without a second line.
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
    // 602 characters ending in "ci": the program must refuse it as one word and not find "uci" in
    // a split piece.
    s.send(std::string(600, 'u') + "ci");
    s.send("uci");
    s.expect("^uciok$");
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
    const std::string& out = s.output();
    // The empty ini file keeps the ini report out, so the refusal must open the output.
    EXPECT_EQ(out.find("\nunknown command <uuuu"), 0u) << out;
    // Searching from offset 2 skips the first refusal; finding none shows the long word was
    // refused exactly once.
    EXPECT_EQ(out.find("unknown command <", 2), std::string::npos) << out;
}

TEST(Startup, InterruptSignalIsIgnoredWhileWaiting) {
    if (WindowsBuild) GTEST_SKIP() << "Windows has no interrupt signal";
    cSession s;
    ASSERT_TRUE(s.start());
    // Waiting for the ini report makes sure the program is running and reading before the signal
    // arrives.
    s.expect("ini file could not be opened");
    s.sendsignal(SIGINT);
    s.send("hello");
    s.expect("unknown command <hello>");
    // A second signal after a reply must be ignored too, so the following quit still exits with 0.
    s.sendsignal(SIGINT);
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
}

// The cases give the rules for -ini. The last -ini with a name wins. A trailing "-ini" with no
// name is dropped, so a.ini stays. A lone "-ini" keeps kestrum.ini. "-INI" and "ini" are not
// switches. A missing file or a folder gives the ini report instead of a book message.
TEST(Startup, IniOption) {
    // Each file turns a book on under its own name; the book's message shows which was read.
    const struct {
        std::vector<std::string> args;
        const char* output;
    } cases[] = {
        {{}, "book file [k.bin] could not be opened\n"},
        {{"-ini", "b.ini"}, "book file [b.bin] could not be opened\n"},
        {{"-ini", "a.ini", "-ini", "b.ini"}, "book file [b.bin] could not be opened\n"},
        {{"-ini", "a.ini", "-ini"}, "book file [a.bin] could not be opened\n"},
        {{"-ini"}, "book file [k.bin] could not be opened\n"},
        {{"x", "-INI", "b.ini", "ini"}, "book file [k.bin] could not be opened\n"},
        {{"-ini", "missing.ini"}, "\n ini file could not be opened \n"},
        {{"-ini", "folder"}, "\n ini file could not be opened \n"},
    };
    for (const auto& c : cases) {
        // Only the first and last arguments are traced, which is enough to tell the cases apart.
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

// Every case must reach a protocol reply in both UCI and xboard, contain its report, and have no
// protocol word glued after other text on a line.
TEST(Startup, EveryReportBeforeTheFirstReplyEndsItsLine) {
    // Room for the program and a table of 256 MB, not for one of 1024 MB.
    constexpr std::uint64_t Tight = 400000000;
    const struct {
        const char* name;
        const char* ini;   // nullptr: no file; "/": a folder in its place
        bool tight;        // the table it asks for cannot be had
        const char* first; // a word before the protocol word
        const char* report;
    } cases[] = {
        {"no initialisation file", nullptr, false, "", "ini file could not be opened"},
        {"a folder for a file", "/", false, "", "ini file could not be opened"},
        {"an odd file", "\x01\xff junk\r\ntablehash lots\nlog\nbook maybe\n#\nnokey 3", false, "", ""},
        {"a book that cannot be opened", "book on\nbookname missing.bin\n", false, "", "could not be opened"},
        {"a table that cannot be had", "tablehash 1024\n", true, "", "could not be had"},
        {"a table and a book", "tablehash 1024\nbook on\nbookname missing.bin\n", true, "",
         "could not be had"},
        {"an unknown first word", "", false, "hello", "unknown command <hello>"},
        {"a table and an unknown first word", "tablehash 1024\n", true, "hello", "could not be had"},
    };
    for (const auto& c : cases)
        for (const bool uci : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (uci ? ", uci" : ", xboard"));
            // Cases that ask for a table that cannot be had are skipped where memory cannot be
            // limited or the ini file cannot set the table size.
            if (c.tight && !(MemoryCanBeLimited && IniHasTableSize)) continue;
            cSession s;
            if (c.ini && std::string(c.ini) == "/")
                std::filesystem::create_directory(s.path("kestrum.ini"));
            else if (c.ini)
                s.writefile("kestrum.ini", c.ini);
            if (c.tight) s.limitmemory(Tight);
            ASSERT_TRUE(s.start());
            // The word sent before the protocol word makes its refusal one of the reports that
            // come before the first reply.
            if (*c.first) s.send(c.first);
            if (uci) {
                s.send("uci");
                s.expect("^id name ");
                s.send("isready");
                s.expect("^readyok$");
            } else {
                s.send("xboard");
                s.send("protover 2");
                s.expect("^feature ping=1");
                s.send("ping 1");
                s.expect("^pong 1$");
            }
            s.send("quit");
            EXPECT_TRUE(s.expect_exit(0));
            // For "an odd file" the report is empty, and find("") returns 0, so that case checks
            // only for glued words.
            EXPECT_NE(s.output().find(c.report), std::string::npos) << s.transcript();
            EXPECT_EQ(gluedprotocolword(s.output()), "") << s.transcript();
        }
}

TEST(Startup, BookTheBuildCannotAddressCountsAsNotFoundAndTheEnginePlaysOn) {
    // A sparse book of 3 GiB: more records than a 32-bit build can address (a 64-bit one loads it).
    const std::uint64_t size = std::uint64_t{3} << 30;
    // Runs only when a vector of book entries cannot hold size / BookRecordSize records.
    if (size / BookRecordSize <= std::vector<S_bookentry>().max_size())
        GTEST_SKIP() << "this build can address it";
    // The first run has no book file at all, the second the big one.
    std::string printed[2];
    for (int big = 0; big < 2; ++big) {
        SCOPED_TRACE(big ? "big book" : "missing book");
        cSession s;
        s.writefile("kestrum.ini", "book on\nbookname book.bin\n");
        if (big) {
            // One byte, then a resize to 3 GiB, gives a sparse file without writing gigabytes.
            s.writefile("book.bin", "x");
            std::error_code error;
            std::filesystem::resize_file(s.path("book.bin"), size, error);
            if (error) GTEST_SKIP() << "no sparse file here: " << error.message();
        }
        ASSERT_TRUE(s.start());
        s.send("uci");
        s.expect("^uciok$");
        s.send("go depth 1");
        // A coordinate bestmove shows the engine still searches and plays after the book is
        // dropped.
        s.expect("^bestmove [a-h][1-8][a-h][1-8]");
        s.send("quit");
        EXPECT_TRUE(s.expect_exit(0));
        // The output before "uciok" holds the startup reports; they must match the missing-file
        // run, so an unaddressable book reports as not found.
        printed[big] = s.output().substr(0, s.output().find("uciok"));
    }
    EXPECT_EQ(printed[1], printed[0]);
}

// A case with several switches shows the last one deciding the mode: "-epd" then "-bookmake" runs
// the bookmaker.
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
        // The -mirror case reads this position file through -i.
        s.writefile("pos.fen", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1\n");
        ASSERT_TRUE(s.start(c.args));
        // Closing input ends the runs that start the engine, which would otherwise wait for a
        // word.
        s.closeinput();
        const std::string out = s.readall();
        // An empty expected text means the whole output must be empty, not just contain nothing in
        // particular.
        if (*c.output)
            EXPECT_NE(out.find(c.output), std::string::npos) << out;
        else
            EXPECT_EQ(out, "");
        EXPECT_TRUE(s.expect_exit(c.status)) << out;
    }
}
} // namespace
