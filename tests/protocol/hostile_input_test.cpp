// Sessions a GUI or a damaged file can bring about: the end of input in every state of both loops, a
// book record whose move word is no move, and the start and play with no initialisation file, a
// missing book and other missing files, where no line may read as a failed engine start to xboard.
#include <gtest/gtest.h>

#include <filesystem>

#include "protocol/xboard_helpers.h"
#include "search/book.h"

namespace {
using namespace xb;

// One session: lines sent, each followed by a wait for a line matching its pattern (none when empty).
struct sStep {
    std::string line;
    std::string wait;
};

TEST(HostileInput, EndOfInputEndsTheProgramInEveryState) {
    const std::string thinking = ThinkingLine;
    const struct {
        const char* what;
        std::vector<sStep> steps;
    } cases[] = {
        {"xboard analysis", {{"xboard", ""}, {"new", ""}, {"force", ""}, {"analyze", thinking}}},
        {"xboard analysis after a line",
         {{"xboard", ""}, {"new", ""}, {"force", ""}, {"analyze", thinking}, {"ping 1", "^pong 1$"}}},
        {"xboard search of its move", {{"xboard", ""}, {"st 1000", ""}, {"go", thinking}}},
        {"xboard ponder search",
         {{"xboard", ""}, {"new", ""}, {"hard", ""}, {"sd 3", ""}, {"usermove e2e4", "^move "}}},
        {"xboard waiting", {{"xboard", ""}, {"new", ""}, {"ping 1", "^pong 1$"}}},
        {"UCI go infinite",
         {{"uci", "^uciok$"}, {"position startpos", ""}, {"go infinite", "^info depth 3 "}}},
        {"UCI go ponder",
         {{"uci", "^uciok$"},
          {"setoption name Ponder value true", ""},
          {"position startpos moves e2e4", ""},
          {"go ponder wtime 100000 btime 100000", "^info depth 3 "}}},
        {"UCI go infinite that ended by itself",
         {{"uci", "^uciok$"},
          {"position fen 8/8/8/4k3/8/8/8/4K3 w - - 0 1", ""},
          {"go infinite", "^info depth 48 "}}},
        {"UCI waiting", {{"uci", "^uciok$"}, {"isready", "^readyok$"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cSession s;
        s.writefile("kestrum.ini", "tablehash 16\n");
        ASSERT_TRUE(s.start());
        for (const sStep& step : c.steps) {
            s.send(step.line);
            if (!step.wait.empty()) s.expect(step.wait, Wait);
        }
        s.closeinput();
        // Promptly: a loop that spins at the end of input would run into the timeout.
        EXPECT_TRUE(s.expect_exit(0, 10000));
    }
}

TEST(HostileInput, BookRecordWithAnImpossiblePromotionIsSkippedAndTheEngineSearches) {
    cBoard board;
    cMaterial material;
    cHistory history;
    ASSERT_TRUE(setepdposition(startfen, board, material, history));
    // e2e4 with promotion code 15, for the start position.
    unsigned char record[BookRecordSize];
    encodebookentry(S_bookentry{board.key, 20u | (52u << 7) | (15u << 20), 0, {}}, record);
    const std::string book(reinterpret_cast<const char*>(record), sizeof record);
    const std::string ini = "tablehash 16\nlog on\nbook on\nbookname damaged.bin\n";
    {
        SCOPED_TRACE("xboard");
        cXboard e(ini, {"damaged.bin", book});
        e.send("new");
        e.send("sd 3");
        e.send("go");
        cGame g;
        EXPECT_TRUE(g.play(e.move()));
        e.sync();
        e.send("quit");
        EXPECT_TRUE(e.s.expect_exit(0));
        EXPECT_NE(e.log().find(" illegal book move e2e4?\n"), std::string::npos) << e.log();
    }
    {
        SCOPED_TRACE("UCI");
        cSession s;
        s.writefile("kestrum.ini", ini);
        s.writefile("damaged.bin", book);
        ASSERT_TRUE(s.start());
        s.send("uci");
        s.send("position startpos");
        s.send("go depth 3");
        const std::string line = s.expect("^bestmove ", Wait);
        cGame g;
        EXPECT_TRUE(g.play(line.substr(9, line.find(' ', 9) - 9))) << line;
        s.send("quit");
        EXPECT_TRUE(s.expect_exit(0));
    }
}

TEST(HostileInput, NoLineToTheGuiReadsAsAFailedStart) {
    // Each session provokes one of the messages about a missing or unusable file or a refused move,
    // then plays on; the whole output must be free of the phrases.
    const struct {
        const char* what;
        std::vector<std::string> files; // name, content; a name ending in '/' is a directory
        std::vector<std::string> args;
        std::vector<sStep> steps;
    } cases[] = {
        {"no initialisation file, a game under xboard",
         {},
         {},
         {{"xboard", "^feature done=1$"},
          {"new", ""},
          {"sd 2", ""},
          {"usermove e2e4", "^move "},
          {"usermove e2e5", "^Illegal move: e2e5$"},
          {"ping 1", "^pong 1$"}}},
        {"initialisation file is a directory",
         {"folder/", ""},
         {"-ini", "folder"},
         {{"xboard", "^feature done=1$"},
          {"new", ""},
          {"sd 2", ""},
          {"usermove d2d4", "^move "},
          {"ping 1", "^pong 1$"}}},
        {"book on, no book file",
         {"kestrum.ini", "book on\nbookname missing.bin\n"},
         {},
         {{"xboard", "^feature done=1$"},
          {"new", ""},
          {"sd 2", ""},
          {"usermove e2e4", "^move "},
          {"ping 1", "^pong 1$"}}},
        {"book on, the book is a directory",
         {"kestrum.ini", "book on\nbookname books\n", "books/", ""},
         {},
         {{"xboard", "^feature done=1$"}, {"ping 1", "^pong 1$"}}},
        {"perft suite without its file",
         {},
         {},
         {{"xboard", "^feature done=1$"},
          {"force", ""},
          {"perftfile", ""},
          {"go", "Enter depth"},
          {"1", ""},
          {"ping 1", "^pong 1$"}}},
        {"UCI: no initialisation file, a refused move",
         {},
         {},
         {{"uci", "^uciok$"},
          {"position startpos moves e2e4 e7e4", "ERROR parsing"},
          {"go depth 2", "^bestmove "},
          {"isready", "^readyok$"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cSession s;
        for (std::size_t i = 0; i + 1 < c.files.size(); i += 2) {
            if (c.files[i].back() == '/')
                std::filesystem::create_directory(s.path(c.files[i].substr(0, c.files[i].size() - 1)));
            else
                s.writefile(c.files[i], c.files[i + 1]);
        }
        ASSERT_TRUE(s.start(c.args));
        for (const sStep& step : c.steps) {
            s.send(step.line);
            if (!step.wait.empty()) s.expect(step.wait, Wait);
        }
        s.send("quit");
        EXPECT_TRUE(s.expect_exit(0));
        EXPECT_EQ(startfailure(s.output()), "") << s.transcript();
    }
}


// A line holding a NUL byte gets the same answer whether the loop reads it while idle or the search's
// poll takes it: the whole line is the command, not the part before the NUL.
TEST(HostileInput, ALineWithANulByteIsAnsweredAlikeIdleOrDuringASearch) {
    const std::string nul("\0junk", 5);
    struct Case {
        const char* name;
        bool uci;
        std::string line;   // holds the NUL
        std::string answer; // what follows it, up to the next sync
        std::string search; // the search the line stops
    };
    const std::vector<Case> cases = {
        {"uci position", true, "position startpos moves e2e4" + nul, " ERROR parsing e2e4" + nul, "go infinite"},
        {"xboard usermove", false, "usermove e2e4" + nul, "Illegal move: e2e4" + nul, "analyze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool searching : {false, true}) {
            SCOPED_TRACE(searching ? "during a search" : "idle");
            cSession s;
            s.writefile("kestrum.ini", "tablehash 16\n");
            s.start();
            s.send(c.uci ? "uci" : "xboard");
            if (!c.uci) s.send("force");
            if (searching) {
                s.send(c.search);
                s.expect(c.uci ? "^info depth 1 " : "^1 ", Wait);
            }
            const std::size_t mark = s.output().size();
            s.send(c.line);
            s.send(c.uci ? "isready" : "ping 1");
            s.expect(c.uci ? "^readyok$" : "^pong 1$", Wait);
            const std::string reply = s.output().substr(mark);
            EXPECT_NE(reply.find(c.answer), std::string::npos) << reply;
            // The move before the NUL was not played: the position is the start position still.
            s.send("print");
            s.send(c.uci ? "isready" : "ping 2");
            s.expect(c.uci ? "^readyok$" : "^pong 2$", Wait);
            EXPECT_NE(s.output().find(" side 0 enpas 121 "), std::string::npos) << s.output();
            s.send("quit");
            s.expect_exit(0, Wait);
        }
    }
}
} // namespace
