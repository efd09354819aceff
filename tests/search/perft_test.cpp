// Perft through the searcher: the count of one position with its line per root move and its timing.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "searchsetup.h"

namespace {
// A clock that has moved on by step milliseconds at each reading.
inline std::int64_t ticks = 0;
inline std::int64_t tickstep = 0;
std::int64_t tickingnow() { return ticks += tickstep; }

struct Perft {
    std::string head;                                   // the first line
    std::vector<std::pair<std::string, U64>> rootmoves; // one per root line, in order
    std::string tail;                                   // from the node count on
};

// Runs perftsingle at the depth and splits what it printed.
Perft runperft(cSearcher& s, unsigned depth, std::int64_t step = 0) {
    ticks = 0;
    tickstep = step;
    s.clock.now = tickingnow;
    s.clock.setdepth(depth);
    std::string text;
    {
        ReportCapture out(s);
        s.perftsingle();
        text = out.text();
    }
    Perft p;
    const std::size_t tail = text.find("\n pnodes = ");
    EXPECT_NE(tail, std::string::npos) << text;
    p.tail = text.substr(tail);
    std::istringstream lines(text.substr(0, tail));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "") << "the output starts with a line feed";
    std::getline(lines, p.head);
    const std::regex rootline(R"(move (\d+) ([a-h][1-8][a-h][1-8][nbrq]?) (\d+))");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, rootline)) {
            ADD_FAILURE() << "root line: " << line;
            continue;
        }
        EXPECT_EQ(std::stoul(m[1]), p.rootmoves.size() + 1) << line;
        p.rootmoves.emplace_back(m[2], std::stoull(m[3]));
    }
    return p;
}

U64 sum(const Perft& p) {
    U64 n = 0;
    for (const auto& r : p.rootmoves)
        n += r.second;
    return n;
}

TEST(Perft, StartPositionDepthOne) {
    auto s = searcherat(startfen, 1);
    const Perft p = runperft(*s, 1);
    EXPECT_EQ(p.head, " perft with depth 1");
    ASSERT_EQ(p.rootmoves.size(), 20u);
    std::set<std::string> moves;
    for (const auto& [move, count] : p.rootmoves) {
        EXPECT_EQ(count, 1u) << move;
        moves.insert(move);
    }
    EXPECT_EQ(moves.size(), 20u);
    EXPECT_TRUE(moves.count("g1f3") && moves.count("a2a4") && moves.count("b1a3"));
    // No time passed: the rate is the node count itself, in thousands per second.
    EXPECT_EQ(p.tail, "\n pnodes = 20\n time = 0ms\n NPS 20kns");
}

TEST(Perft, DepthZeroCountsAndPrintsNoMoves) {
    auto s = searcherat(startfen, 0);
    const Perft p = runperft(*s, 0);
    EXPECT_EQ(p.head, " perft with depth 0");
    EXPECT_TRUE(p.rootmoves.empty());
    EXPECT_EQ(p.tail, "\n pnodes = 0\n time = 0ms\n NPS 0kns");
}

TEST(Perft, CountsPerRootMoveAddUpToTheTotal) {
    const struct {
        const char* fen;
        unsigned depth;
        std::size_t rootmoves;
        U64 nodes;
    } cases[] = {
        {startfen.c_str(), 2, 20, 400},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 48, 2039},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3, 14, 2812},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2, 44, 1486},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        auto s = searcherat(c.fen, c.depth);
        const std::string before = fenfromboard(s->board, s->material);
        const U64 key = s->board.key;
        const Perft p = runperft(*s, c.depth);
        EXPECT_EQ(p.rootmoves.size(), c.rootmoves);
        EXPECT_EQ(sum(p), c.nodes);
        EXPECT_EQ(s->nodes, c.nodes);
        EXPECT_EQ(p.tail.substr(0, p.tail.find("\n time")), "\n pnodes = " + std::to_string(c.nodes));
        // The position is as it was.
        EXPECT_EQ(fenfromboard(s->board, s->material), before);
        EXPECT_EQ(s->board.key, key);
    }
}

TEST(Perft, PromotionsArePrintedWithTheirPiece) {
    auto s = searcherat("rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 1);
    std::set<std::string> moves;
    for (const auto& r : runperft(*s, 1).rootmoves)
        moves.insert(r.first);
    for (const char* m : {"d7c8q", "d7c8r", "d7c8b", "d7c8n"})
        EXPECT_TRUE(moves.count(m)) << m;
}

TEST(Perft, RateIsThousandsOfNodesPerSecond) {
    auto s = searcherat("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3);
    // 97862 nodes in 250 ms are 391 thousand nodes per second.
    EXPECT_EQ(runperft(*s, 3, 250).tail, "\n pnodes = 97862\n time = 250ms\n NPS 391kns");
}
} // namespace
