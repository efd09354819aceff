// The -bookmake mode of the built program: its book file and its exit status.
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
        std::size_t booksize; // bytes of book.bin afterwards
    } cases[] = {
        {{"-bookmake", "-p", "games.pgn", "-o", "book.bin"}, 0, 4 * 24},
        {{"-bookmake", "-p", "missing.pgn", "-o", "book.bin"}, 1, 0},
        {{"-bookmake", "-p", "games.pgn", "-o", "games.pgn"}, 1, 0},
    };
    for (const auto& c : cases) {
        cSession s;
        s.writefile("games.pgn", pgn);
        ASSERT_TRUE(s.start(c.args));
        s.closeinput();
        const std::string out = s.readall();
        EXPECT_NE(out.find("\n Welcome to Kestrum bookmaker... !! :) "), std::string::npos) << out;
        EXPECT_TRUE(s.expect_exit(c.status)) << out;
        EXPECT_EQ(contents(s.path("book.bin")).size(), c.booksize);
        EXPECT_EQ(contents(s.path("games.pgn")), pgn);
    }
}
