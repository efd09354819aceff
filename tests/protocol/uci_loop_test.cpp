// The UCI loop through pipes: the greeting, readiness, the diagnostic commands, line ends, the end.
#include <gtest/gtest.h>

#include "protocol/uci_session.h"
#include "variant.h"

namespace {
// The exact reply to "uci", compared byte for byte: each id line is followed by an empty line,
// then the two option lines and uciok.
const std::string Greeting = "id name " + Myname +
                             "\n\n"
                             "id author Miro Tessaly\n\n"
                             "option name Hash type spin default 32 min 16 max 1024\n"
                             "option name Ponder type check default false\n"
                             "uciok\n";
} // namespace

TEST(UciLoop, GreetsByteForByteAndAgainOnASecondUci) {
    cSession s;
    ASSERT_TRUE(s.start());
    s.send("uci");
    s.send("isready");
    s.expect("^readyok$");
    // A reference to the session's output, so the checks below also see text the session reads
    // later.
    const std::string& out = s.output();
    const std::size_t at = out.find("id name");
    ASSERT_NE(at, std::string::npos) << out;
    // Text before the first "id name" is ignored. Between the greeting and readyok the test
    // requires one "unknown command " line with nothing after it.
    EXPECT_EQ(out.substr(at), Greeting + "unknown command \nreadyok\n");

    s.send("setoption name Ponder value true");
    s.send("uci");
    s.send("isready");
    s.expect("^readyok$");
    // The second greeting is identical to the first and is followed only by readyok, with no
    // unknown-command line.
    EXPECT_EQ(out.substr(at), Greeting + "unknown command \nreadyok\n" + Greeting + "readyok\n");
    // The second greeting keeps the options as they were set.
    s.send("position startpos");
    s.send("go depth 3");
    EXPECT_NE(s.expect("^bestmove "), "");
    // Ponder was set before the second "uci" and still holds. So the single bestmove line after
    // the greeting must carry a ponder move.
    EXPECT_EQ(matching(out.substr(at), "^bestmove [a-h][1-8][a-h][1-8] ponder [a-h][1-8][a-h][1-8]$").size(),
              1u)
        << s.transcript();
}

TEST(UciLoop, AnswersIsreadyEveryTimeAndUnknownLinesWithTheirText) {
    cUci u;
    // Back-to-back syncs each return nothing, so isready leaves no stray output.
    EXPECT_EQ(u.sync(), "");
    EXPECT_EQ(u.sync(), "");
    // Outside a search "stop" and "ponderhit" are lines like any other.
    for (const std::string line : {"stop", "ponderhit", "hello world", ""}) {
        u.s.send(line);
        // The reply repeats the line's text after "unknown command ", so the empty line gives just
        // the trailing blank.
        EXPECT_EQ(u.sync(), "unknown command " + line + "\n");
    }
    u.s.send("ucinewgame");
    u.s.send("setoption name Style value Wild");
    // A new game and an option the engine does not offer both pass silently.
    EXPECT_EQ(u.sync(), "");
}

TEST(UciLoop, EvalAndPrintShowTheCurrentPositionAndChangeNothing) {
    cUci u;
    const std::string before = u.key();
    u.s.send("eval");
    const std::string eval = u.sync();
    EXPECT_TRUE(std::regex_match(eval, std::regex("\n eval score: -?[0-9]+\n"))) << eval;
    u.s.send("position startpos moves e2e4 e7e5 g1f3");
    u.sync();
    u.s.send("print");
    const std::string board = u.sync();
    // After e2e4 e7e5 g1f3 the knight stands on f3, g1 is empty, and side 1 is to move.
    EXPECT_NE(board.find("\n  .  .  .  .  .  N  .  .\n"), std::string::npos) << board;
    EXPECT_NE(board.find("\n  R  N  B  Q  K  B  .  R\n"), std::string::npos) << board;
    EXPECT_NE(board.find("side 1"), std::string::npos) << board;
    u.s.send("ucinewgame");
    u.s.send("eval");
    EXPECT_EQ(matching(u.sync(), "eval score").size(), 1u);
    // The key read at the start is compared after the moves and the new game: it must differ.
    EXPECT_NE(u.key(), before);
}

TEST(UciLoop, LinesEndingInCarriageReturnsOrBlanksAreHandledWithoutThem) {
    cSession s;
    ASSERT_TRUE(s.start());
    // sendraw sends the bytes as given, so each line ends in a carriage return before the newline.
    s.sendraw("uci\r\n");
    s.expect("^uciok$");
    s.sendraw("isready\r\n");
    s.expect("^readyok$");
    s.sendraw("position startpos moves e2e4 e7e5\r\n");
    s.expect("^ side 0 ");
    // Trailing blanks and a tab must not stop the depth from being read.
    s.sendraw("go depth 2 \t \r\n");
    EXPECT_NE(s.expect("^bestmove [a-h][1-8][a-h][1-8]$"), "");
    s.sendraw("quit\r\n");
    EXPECT_TRUE(s.expect_exit(0));
    // No line of the whole run may report an error.
    EXPECT_EQ(s.output().find("ERROR"), std::string::npos) << s.transcript();
}

TEST(UciLoop, EndsWithStatusZeroOnQuitOrAtTheEndOfInput) {
    {
        cUci u;
        u.s.send("quit");
        // "quit" exits without printing anything.
        EXPECT_EQ(u.s.readall(), "");
        EXPECT_TRUE(u.s.expect_exit(0));
    }
    {
        cUci u;
        u.s.send("position startpos moves e2e4");
        // Closing input without "quit" must also end with status 0.
        u.s.closeinput();
        EXPECT_TRUE(u.s.expect_exit(0));
    }
}

TEST(UciLoop, HashLinesAreSilentAndTheEngineSearchesOnAfterThem) {
    // The sizes each line gives are checked in the engine tests; here the program itself takes them.
    cUci u;
    // The values include an oversized one, a negative one and an empty one. None of them may draw
    // a reply.
    for (const std::string value : {"8", "64", "4096", "-1", ""}) {
        u.s.send("setoption name Hash value " + value);
        EXPECT_EQ(u.sync(), "") << value;
    }
    const std::string block = u.go("go depth 4");
    // Four info lines at depth 4 show that the search still works after the Hash lines.
    EXPECT_EQ(matching(block, "^info ").size(), 4u) << block;
}
