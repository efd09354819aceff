// The EPD suite on mates in one, searched without a time per move (two full iterations).
#include "harness.h"

namespace {

// Qxf7# and Rd8# are the only mates; the searches find them in their second iteration.
const std::string Scholar = "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq -";
const std::string BackRank = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -";
const std::string Rejected = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq -";

const std::string Lines[] = {
    // Either of two moves; a Windows line end must not spoil the last move.
    Scholar + " bm Qh5 Qxf7#;\r",
    // Without the mate sign the move is another text.
    Scholar + " bm Qxf7; id \"no sign\";",
    // Avoid two moves that we do not play.
    BackRank + " am Rd7 Kf1;",
    // 28 characters: no position.
    "4k3/8/8/8/8/8/8/4K3 w - - am",
    BackRank + " id \"no operation\";",
    Rejected + " bm e4;",
};

std::string suite(std::initializer_list<int> picks) {
    std::string text;
    for (int i : picks)
        text += Lines[i] + "\n";
    return text;
}

TEST(EpdLine, Parse) {
    struct Case {
        std::string line;
        std::string epd;
        int op;
        std::vector<std::string> moves;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - bm c5 e5;",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - ",
         EpdBest,
         {"c5", "e5"}},
        {BackRank + " am Rd8#; id \"x\";", BackRank + " ", EpdAvoid, {"Rd8#"}},
        // Two blanks make an empty token; a lone ';' an empty move.
        {BackRank + "  bm ;", BackRank + "  ", EpdBest, {""}},
        // Without a ';' the moves run to the end of the line.
        {BackRank + " bm Rd8# Rd7", BackRank + " ", EpdBest, {"Rd8#", "Rd7"}},
        {BackRank + " bm", BackRank + " ", EpdBest, {}},
        {BackRank + " c0 \"x\";", BackRank + " c0 \"x\"; ", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        StdoutCapture caught;
        const sEpdline e = parseepdline(c.line);
        const std::string out = caught.take();
        EXPECT_EQ(e.epd, c.epd);
        EXPECT_EQ(e.epdop, c.op);
        EXPECT_EQ(e.epdmoves, c.moves);
        EXPECT_EQ(out, c.op == 0 ? "\n bestmove not found -> " + c.line : "");
    }
}

TEST_F(TesterFiles, EpdSuite) {
    write("suite.epd", suite({0, 1, 2, 3, 4, 5}));
    int status = 1;
    const std::string out = run(RunEpd, {"-epd", "-i", path("suite.epd"), "-o", path("res.txt")}, status);
    EXPECT_EQ(status, 0);

    const std::string s = Scholar + " ", b = BackRank + " ";
    const std::string nop = BackRank + " id \"no operation\"; ";
    const std::string entries[] = {
        "\nPosition 0  PASS " + s + " ",
        "\nPosition 1  FAIL  bm Qxf7  ourmove Qxf7# (f3f7) " + s + " ",
        "\nPosition 2  PASS " + b + " ",
        "\nPosition 3  FAIL  ourmove Rd8# (d1d8) " + nop + " ",
        "\nPosition 4  FAIL  bm e4  ourmove  error san (?\?) " + Rejected + "  ",
    };
    std::string result = "EPD file : <" + path("suite.epd") + ">\n";
    for (const auto& e : entries)
        result += e;
    result += "\n Total 2 solved from 5 40%\n EXCEL LIST : \nPASS\nFAIL\nPASS\nFAIL\nFAIL\n";
    EXPECT_EQ(read("res.txt"), result);

    const std::string res = path("res.txt");
    const std::string expected[] = {
        "\n called epdtest",
        "\n bad position ? <4k3/8/8/8/8/8/8/4K3 w - - am>",
        "\n bad position ? <>", // the empty line after the final line feed
        "\n bestmove not found -> " + BackRank + " id \"no operation\";",
        "***************EPD LOADED************\n 5 test positions in total ",
        "\n" + res + " position 0\nfen: " + s,
        "\n SOLVED :)\n\n So Far: 1 solved from 1 100%",
        "\n NOT SOLVED :(\n\n So Far: 1 solved from 2 50%",
        "\n" + res + " position 4\nfen: " + Rejected + " ",
        "\n So Far: 2 solved from 5 40%",
        "\n Total 2 solved from 5 40%\n",
    };
    std::size_t at = 0;
    for (const auto& e : expected) {
        const auto found = out.find(e, at);
        ASSERT_NE(found, std::string::npos) << e << "\n--- in ---\n" << out;
        at = found;
    }
    // The rejected position is not searched: five headers, four searches.
    EXPECT_EQ(occurrences(out, "\n elapsed: "), 4u);
    EXPECT_EQ(occurrences(out, "\n SOLVED :)"), 2u);
    EXPECT_EQ(occurrences(out, "\n NOT SOLVED :("), 3u);
}

TEST_F(TesterFiles, EpdTotals) {
    struct Case {
        std::string text;
        std::string total;
        std::string excel;
    };
    const Case cases[] = {
        {suite({0, 1, 2}), "\n Total 2 solved from 3 66.6667%", "PASS\nFAIL\nPASS\n"},
        // Only short lines: nothing searched.
        {Lines[3] + "\nshort\n", "\n Total 0 solved from 0 0%", ""},
        {"", "\n Total 0 solved from 0 0%", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        write("suite.epd", c.text);
        int status = 1;
        const std::string out = run(RunEpd, {"-i", path("suite.epd"), "-o", path("res.txt")}, status);
        EXPECT_EQ(status, 0);
        const std::string result = read("res.txt");
        const std::string tail = c.total + "\n EXCEL LIST : \n" + c.excel;
        ASSERT_GE(result.size(), tail.size());
        EXPECT_EQ(result.substr(result.size() - tail.size()), tail);
        EXPECT_NE(out.find(c.total + "\n"), std::string::npos) << out;
    }
}

} // namespace
