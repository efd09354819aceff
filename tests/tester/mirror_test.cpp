// The mirror test on positions that evaluate alike from both sides, and its prompt on a forced
// difference.
#include <regex>

#include "board/material.h"
#include "harness.h"

namespace {

const std::string Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::string mirror(cTester& tester, const std::filesystem::path& dir, const std::string& input) {
    cStdinFrom in(dir / "stdin.txt", input);
    return captured([&] { EXPECT_EQ(tester.evalmirror(), 0); });
}

TEST_F(TesterFiles, MirrorSymmetricPositions) {
    write("pos.fen", Start + "\n"
                             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\n"
                             "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - - 0 10\n"
                             "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1\n"
                             "8/8/8/4k3/8/8/4P3/4K3 b - - 0 1");
    auto tester = std::make_unique<cTester>();
    tester->inputfile = path("pos.fen");
    EXPECT_EQ(mirror(*tester, dir, ""), "\n ---> 0\n Mirror Eval Test Complete \n");
}

TEST_F(TesterFiles, MirrorProgressEveryTenThousandLines) {
    std::string text;
    for (int i = 0; i < 10001; ++i)
        text += Start + "\r\n";
    // The empty line after the final line feed is rejected and not compared.
    write("pos.fen", text);
    auto tester = std::make_unique<cTester>();
    tester->inputfile = path("pos.fen");
    const std::string out = mirror(*tester, dir, "");
    EXPECT_EQ(out.find("\n ---> 0\n ---> 10000\n ERROR FEN - Too few parameters supplied. "), 0u) << out;
    EXPECT_EQ(occurrences(out, "fail !!"), 0u);
    const std::string complete = "\n Mirror Eval Test Complete \n";
    ASSERT_GT(out.size(), complete.size());
    EXPECT_EQ(out.substr(out.size() - complete.size()), complete);
}

// A bonus for a white knight on g1 alone makes the start position score differently once mirrored.
// (A new searcher fills the table afresh: make the bonus after it.)
class KnightBonus {
  public:
    KnightBonus() {
        cMaterial::psqt[pwN][6] += 64;
        cMaterial::psqt[pwN][128 + 6] += 64;
    }
    ~KnightBonus() { cMaterial::init_psqt(); }
};

TEST_F(TesterFiles, MirrorPrompt) {
    write("pos.fen", Start + "\n" + Start + "\n" + Start);
    struct Case {
        std::string answers;
        std::size_t prompts;
    };
    const Case cases[] = {
        {"1\n", 1},
        {"2\n1\n", 2},
        {"-3 1\n", 2},
        {"2\n7\n9\n", 3},
        {"", 3},
        // Once an answer is no number, later prompts go on without reading.
        {"x\n1\n", 3},
        {"2\nx1\n1\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        auto tester = std::make_unique<cTester>();
        const KnightBonus bonus;
        tester->inputfile = path("pos.fen");
        const std::string out = mirror(*tester, dir, c.answers);
        const std::regex block("\n fail !! ev1: (-?\\d+) ev2: (-?\\d+)\nPosition epd  " + Start +
                               "\n\n position number (\\d)\n Enter 1 to quit, any number to go on... -->");
        std::string expected = "\n ---> 0";
        std::size_t n = 0;
        for (std::sregex_iterator it(out.begin(), out.end(), block), end; it != end; ++it, ++n) {
            EXPECT_NE((*it)[1], (*it)[2]);
            EXPECT_EQ((*it)[3], std::to_string(n));
            expected += it->str();
        }
        EXPECT_EQ(n, c.prompts);
        EXPECT_EQ(out, expected + "\n Mirror Eval Test Complete \n");
    }
}

} // namespace
