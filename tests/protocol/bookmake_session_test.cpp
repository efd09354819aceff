// The -bookmake mode of the built program: its book file and its exit status, and the same book from
// every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "protocol/session.h"

namespace {
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(BookmakeSession, ExitStatusTellsSuccessFromFailure) {
    const std::string pgn = "[Event \"x\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::size_t booksize;       // bytes of book.bin afterwards
        const char* link = nullptr; // a symbolic link to book.bin, made first by this name
    } cases[] = {
        {{"-bookmake", "-p", "games.pgn", "-o", "book.bin"}, 0, 4 * 24},
        {{"-bookmake", "-p", "missing.pgn", "-o", "book.bin"}, 1, 0},
        {{"-bookmake", "-p", "games.pgn", "-o", "games.pgn"}, 1, 0},
        {{"-bookmake", "-p", "games.pgn", "-o", "link.bin"}, 0, 4 * 24, "link.bin"},
    };
    for (const auto& c : cases) {
        cSession s;
        s.writefile("games.pgn", pgn);
        if (c.link) {
            std::error_code error;
            std::filesystem::create_symlink("book.bin", s.path(c.link), error);
            if (error) continue; // this system makes no symbolic links
        }
        ASSERT_TRUE(s.start(c.args));
        s.closeinput();
        const std::string out = s.readall();
        EXPECT_NE(out.find("\n Welcome to Kestrum bookmaker... !! :) "), std::string::npos) << out;
        EXPECT_TRUE(s.expect_exit(c.status)) << out;
        EXPECT_EQ(contents(s.path("book.bin")).size(), c.booksize);
        EXPECT_EQ(contents(s.path("games.pgn")), pgn);
        if (c.link) {
            std::error_code error;
            EXPECT_EQ(std::filesystem::read_symlink(s.path(c.link), error), "book.bin") << c.link;
        }
    }
}

TEST(BookmakeSession, EveryBuildMakesTheSameBookAndReadsIt) {
    // tests/data/openings.bin is the book the Linux build makes of openings.pgn: every build makes
    // it byte for byte, also from the games with CR LF line ends, and its engine plays from it.
    const std::string pgn = contents(KESTRUM_TESTDATA "/openings.pgn");
    const std::string book = contents(KESTRUM_TESTDATA "/openings.bin");
    ASSERT_EQ(book.size(), 53u * 24);
    std::string crlf;
    for (char c : pgn) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    for (const std::string& games : {pgn, crlf}) {
        cSession s;
        s.writefile("games.pgn", games);
        ASSERT_TRUE(s.start({"-bookmake", "-p", "games.pgn", "-o", "book.bin"}));
        s.closeinput();
        const std::string out = s.readall();
        EXPECT_TRUE(s.expect_exit(0)) << out;
        EXPECT_TRUE(contents(s.path("book.bin")) == book) << "the book differs from tests/data/openings.bin";
    }

    cSession s;
    s.writefile("kestrum.ini", "book on\nbookname book.bin\n");
    s.writefile("book.bin", book);
    ASSERT_TRUE(s.start());
    s.expect("^read in 53 entries into internal store$");
    s.send("uci");
    s.expect("^uciok$");
    s.send("position startpos");
    s.send("go depth 6");
    const std::string move = s.expect("^bestmove ");
    EXPECT_TRUE(move == "bestmove e2e4" || move == "bestmove d2d4") << move;
    EXPECT_EQ(s.output().find("info depth"), std::string::npos) << "a book move needs no search";
    s.send("quit");
    EXPECT_TRUE(s.expect_exit(0));
}
