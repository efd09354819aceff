// The perft suite read from the working directory, with the depth answered on standard input: what
// becomes of lines the position reader rejects, and the input left after the answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/stdinput.h"
#include "searchsetup.h"
#include "stdin_fd.h"

namespace fs = std::filesystem;

namespace {
// Runs in a scratch working directory with descriptor 0 reading the given bytes from a file.
class Suite : public ::testing::Test {
  protected:
    // Each fixture draws its own directory name from random_device.
    fs::path dir = fs::temp_directory_path() / ("kestrum_suite_" + std::to_string(std::random_device{}()));
    // The working directory when the fixture is built, restored in TearDown before the scratch
    // directory is removed.
    fs::path back = fs::current_path();
    // Stays -1 until the first answer, so TearDown puts descriptor 0 back only if answer ran.
    int savedin = -1;

    // perftfile opens perftsuite.epd by its bare name, so the test must run inside dir.
    void SetUp() override {
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    // Goes back out of dir before removing it. The error_code overload keeps a failed removal from
    // throwing.
    void TearDown() override {
        if (savedin >= 0) {
            ::dup2(savedin, 0);
            ::close(savedin);
            stdin_reset();
        }
        fs::current_path(back);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream writes and closes at the end of this statement; binary mode writes
        // the bytes unchanged.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // May run several times in one test. Only the first call saves the real descriptor 0; later
    // calls just replace the previous answer file.
    void answer(const std::string& bytes) {
        write("answer.txt", bytes);
        const int fd = fd_open_read((dir / "answer.txt").string());
        ASSERT_GE(fd, 0);
        if (savedin < 0) savedin = ::dup(0);
        ::dup2(fd, 0);
        ::close(fd);
        stdin_reset();
    }
    std::string run(cSearcher& s) {
        ReportCapture out(s);
        s.perftfile();
        return out.text();
    }
    // Each remaining line is followed by "|", so an empty line shows as a lone "|". Nothing left
    // gives "".
    static std::string rest() {
        std::string line, all;
        while (stdin_readline(line, 1000))
            all += line + "|";
        return all;
    }
};

// The X in the last rank is no piece letter.
const std::string Bad = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1";

TEST_F(Suite, RejectedPositionsFailWithoutBeingCounted) {
    write("perftsuite.epd", startfen + " ;D1 20 ;D2 400\n" + Bad + " ;D1 20 ;D2 400\nno separator here\nx\n");
    answer("2\nnext\n");
    auto s = searcherat(startfen, 1);
    const std::string out = run(*s);
    // The prompt comes first, then each position's number run straight into its FEN.
    EXPECT_EQ(out.find("\n Enter depth >> \n\n Testing Position 1" + startfen + "\n perft with depth 2"), 0u)
        << out;
    const std::size_t second = out.find("\n Testing Position 2" + Bad);
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_EQ(out.find("\n perft with depth", second), std::string::npos) << "nothing counted after it";
    EXPECT_EQ(out.substr(out.find("\n 3 positions in total")),
              "\n 3 positions in total\n position 1 PASSED\n position 2 FAILED " + Bad +
                  "\n position 3 FAILED \n");
    // The board is left at the last position the reader accepted, not at the rejected ones after
    // it.
    EXPECT_EQ(s->board.key, searcherat(startfen, 1)->board.key) << "the last position the reader took";
    // The leading "|" is the empty rest of the "2" line: reading the depth did not take its line
    // end.
    EXPECT_EQ(rest(), "|next|") << "the rest of the answer's line stays for the protocol";
}

// "four" gives depth 0, compared with the D4 tag. Position 1 passes with 0 against 0; position 2
// fails against 197281. The whole answer line stays unread.
TEST_F(Suite, AnswerThatIsNoNumberCountsDepthZeroAgainstD4) {
    write("perftsuite.epd", startfen + " ;D1 20 ;D4 0\n" + startfen + " ;D4 197281\n");
    answer("four\nnext\n");
    auto s = searcherat(startfen, 1);
    const std::string out = run(*s);
    EXPECT_NE(out.find("\n perft with depth 0\n pnodes = 0"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.find("\n 2 positions in total")),
              "\n 2 positions in total\n position 1 PASSED\n position 2 FAILED " + startfen + "\n");
    EXPECT_EQ(rest(), "four|next|");
}

// Answers 1 to 6 use their own tag, and any other depth uses D4. Depths past 48, including one too
// large for any integer, are counted at 48, and a leading space is accepted.
TEST_F(Suite, AnswerChoosesTheCountComparedWith) {
    // Black is mated: every depth counts 0 nodes at once, and each tag holds a count of its own.
    write("perftsuite.epd", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1 ;D1 11 ;D2 12 ;D3 13 ;D4 14 ;D5 15 ;D6 16\n");
    const struct {
        const char* answer;
        unsigned depth;
        int target;
    } cases[] = {{"1", 1, 11},
                 {"2", 2, 12},
                 {"3", 3, 13},
                 {"4", 4, 14},
                 {"5", 5, 15},
                 {"6", 6, 16},
                 {"0", 0, 14},
                 {"7", 7, 14},
                 {"9", 9, 14},
                 {" 47", 47, 14},
                 {"48", 48, 14},
                 {"300", 48, 14},
                 {"99999999999999999999999", 48, 14}};
    // One searcher serves every case, and each case puts a fresh answer on descriptor 0.
    auto s = searcherat(startfen, 1);
    for (const auto& c : cases) {
        answer(std::string(c.answer) + "\n");
        const std::string out = run(*s);
        EXPECT_NE(out.find("\n perft with depth " + std::to_string(c.depth) + "\n pnodes = 0"),
                  std::string::npos)
            << c.answer << out;
        EXPECT_NE(out.find("\n\n Target nodes = " + std::to_string(c.target) + "\n   FAIL\n"),
                  std::string::npos)
            << c.answer << out;
    }
}

// Without the suite file only the prompt, the message and a count of 0 are printed.
TEST_F(Suite, MissingSuiteFile) {
    answer("3\n");
    auto s = searcherat(startfen, 1);
    EXPECT_EQ(run(*s),
              "\n Enter depth >> \n\n file 'perftsuite.epd' could not be opened!\n 0 positions in total\n");
}
} // namespace
