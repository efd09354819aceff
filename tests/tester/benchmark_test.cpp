// The benchmark's records, totals and result blocks on small position files searched to depth 2.
#include <regex>

#include "harness.h"

namespace {

// The text has no final newline, so appending one adds an empty fourth record.
const std::string Positions = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
                              "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1\n"
                              "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// what joins the name fields of a result line; x and y are its two counts and pct is its
// percentage text.
struct Line {
    std::string what;
    double x = 0, y = 0;
    std::string pct;
};

// The result file as its three blocks of (name, x, y, percentage) lines; the last line's "Total time"
// is split off.
struct Result {
    std::vector<std::vector<Line>> blocks;
    std::string totaltime;
};

// Strips the outer newlines and matches each line. Groups are label, x name, x, y name, y,
// percentage, an optional "qnodes" after the %, and the rest. For example, "pos,2,fh,0,fhf,0,0,%"
// gives what "pos,2 fh fhf " with x 0, y 0 and pct "0". Each Total line closes a block and opens
// the next, and the empty block opened after the last one is dropped.
Result parse(const std::string& text) {
    Result r;
    EXPECT_EQ(text.substr(0, 1), "\n");
    EXPECT_EQ(text.substr(text.size() - 1), "\n");
    std::stringstream in(text.substr(1, text.size() - 2));
    static const std::regex line(
        R"(^(pos,\d+|Total,->),(\w+),([^,]+),(\w+),([^,]+),([^,]+),%(qnodes)?(.*)$)");
    std::string l;
    r.blocks.emplace_back();
    while (std::getline(in, l)) {
        std::smatch m;
        if (!std::regex_match(l, m, line)) {
            ADD_FAILURE() << "line <" << l << ">";
            continue;
        }
        r.blocks.back().push_back({m[1].str() + " " + m[2].str() + " " + m[4].str() + " " + m[7].str(),
                                   std::stod(m[3]), std::stod(m[5]), m[6].str()});
        if (m[1] == "Total,->") {
            r.totaltime = m[8];
            r.blocks.emplace_back();
        }
    }
    r.blocks.pop_back();
    return r;
}

// The same three positions with and without a trailing newline. Only three searches run either
// way, but the newline makes four records.
TEST_F(TesterFiles, BenchRecordsAndBlocks) {
    struct Case {
        std::string text;
        std::size_t records;
    };
    const Case cases[] = {{Positions, 3}, {Positions + "\n", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        write("pos.fen", c.text);
        int status = 1;
        const std::string out =
            run(RunBench, {"-bench", "-i", path("pos.fen"), "-o", path("b.csv"), "-d", "2"}, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out.find("Benchmark test, inputfile <" + path("pos.fen") + "> outputfile <" +
                           path("b.csv") + "> depth set to 2\n"),
                  0u)
            << out;
        EXPECT_EQ(occurrences(out, "\n elapsed: "), 3u);
        EXPECT_NE(out.find("\n num positions = " + std::to_string(c.records) + "\n total time = "),
                  std::string::npos);
        EXPECT_NE(out.find("nps\n\n Benchmark Test Complete \n"), std::string::npos);

        const Result r = parse(read("b.csv"));
        ASSERT_EQ(r.blocks.size(), 3u);
        EXPECT_TRUE(std::regex_match(r.totaltime, std::regex(R"(Total time [0-9.e+]+s)"))) << r.totaltime;
        const char* names[3][2] = {{"fh", "fhf"}, {"nodes", "qnodes"}, {"nulltry", "nullcuts"}};
        for (int b = 0; b < 3; ++b) {
            const auto& block = r.blocks[b];
            // Each block holds one line per record and then its total.
            ASSERT_EQ(block.size(), c.records + 1);
            double x = 0, y = 0;
            for (std::size_t j = 0; j < c.records; ++j) {
                const std::string tail = b == 1 ? "qnodes" : "";
                EXPECT_EQ(block[j].what, "pos," + std::to_string(j + 1) + " " + names[b][0] + " " +
                                             names[b][1] + " " + tail);
                EXPECT_EQ(block[j].pct, fmt(percent(block[j].y, block[j].x + block[j].y)));
                x += block[j].x;
                y += block[j].y;
            }
            // The nodes total names the quiescence nodes first.
            const Line& total = block.back();
            // In the nodes block the total lists qnodes before nodes, so its x and y are compared
            // the other way round.
            const bool swapped = b == 1;
            EXPECT_EQ(total.what,
                      std::string("Total,-> ") + names[b][swapped] + " " + names[b][!swapped] + " ");
            EXPECT_DOUBLE_EQ(swapped ? total.y : total.x, x);
            EXPECT_DOUBLE_EQ(swapped ? total.x : total.y, y);
            EXPECT_EQ(total.pct, fmt(percent(y, x + y)));
        }
        // Every search counts nodes; the empty last line is a record of zeros.
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_GT(r.blocks[1][j].x, 0);
        // The exact total comes last, on a line of its own: the nodes of every search with their
        // quiescence nodes (small enough here for the result file to show them exactly).
        const double exact = r.blocks[1].back().x + r.blocks[1].back().y;
        // The exact total adds nodes and qnodes from the nodes block's total line and must be the
        // very last output.
        const std::string last = "\n Benchmark Test Complete \n exact total nodes = " + fmt(exact) + "\n";
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), last.size())), last) << out;
        // The empty record is all zeros, and its percentage prints as "0".
        if (c.records == 4) {
            for (int b = 0; b < 3; ++b) {
                EXPECT_EQ(r.blocks[b][3].x + r.blocks[b][3].y, 0);
                EXPECT_EQ(r.blocks[b][3].pct, "0");
            }
        }
    }
}

// The unreadable line still counts as a position (3 in all), but only two searches run and its
// record is zeros in every block.
TEST_F(TesterFiles, BenchRejectedLinesCountAsZeros) {
    // The rejected line is not searched in place of the position before it.
    write("pos.fen",
          "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1\nnot a position at all\n8/8/1k6/8/8/8/6R1/4K3 w - - 0 1");
    int status = 1;
    const std::string out = run(RunBench, {"-i", path("pos.fen"), "-o", path("b.csv"), "-d", "3"}, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(occurrences(out, "\n elapsed: "), 2u);
    EXPECT_NE(out.find("\n num positions = 3\n"), std::string::npos);
    const std::string csv = read("b.csv");
    for (const char* zeros : {"\npos,2,fh,0,fhf,0,0,%\n", "\npos,2,nodes,0,qnodes,0,0,%qnodes\n",
                              "\npos,2,nulltry,0,nullcuts,0,0,%\n"})
        EXPECT_NE(csv.find(zeros), std::string::npos) << zeros;
}

// With no -d given, the header reports movetime 0. The result file then holds only the three total
// lines, all zeros, before its total time.
TEST_F(TesterFiles, BenchEmptyFile) {
    // No position at all; with a total time of 0 the rate is written as 0.
    write("pos.fen", "");
    int status = 1;
    const std::string out = run(RunBench, {"-i", path("pos.fen"), "-o", path("b.csv")}, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.find("Benchmark test, inputfile <" + path("pos.fen") + "> outputfile <" + path("b.csv") +
                       "> movetime set to 0\n"),
              0u);
    EXPECT_NE(out.find("\n num positions = 0\n total time = 0\n total nodes = 0\n nps = 0nps\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Complete \n exact total nodes = 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ERROR FEN"), std::string::npos) << out;
    const std::string csv = read("b.csv");
    EXPECT_EQ(csv.substr(0, csv.find("Total time")),
              "\nTotal,->,fh,0,fhf,0,0,%\nTotal,->,qnodes,0,nodes,0,0,%\nTotal,->,nulltry,0,nullcuts,0,0,%");
}

} // namespace
