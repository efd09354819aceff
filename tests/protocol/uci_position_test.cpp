// UCI "position" through pipes: the position reached is compared, by its printed key, with the same
// position set up another way.
#include <gtest/gtest.h>

#include "protocol/uci_session.h"

namespace {
struct PositionCase {
    const char* line;
    const char* same; // a line that sets the same position another way
    bool printed;     // a played move list ends with the board print
};

const PositionCase Played[] = {
    {"position startpos", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
    {"position startpos moves g1f3 g8f6",
     "position fen rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2", true},
    // A trailing blank is dropped with the line end, so the list ends at its last move.
    {"position startpos moves g1f3 g8f6 ", "position startpos moves g1f3 g8f6", true},
    {"position fen rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2",
     "position startpos moves g1f3 g8f6", false},
    {"position fen 8/8/8/8/8/8/8/K6k w - - moves a1a2", "position fen 8/8/8/8/8/8/K7/7k b - - 1 1", true},
    {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8",
     "position fen 2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2", true},
    {"position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1 moves a7a8n", "position fen N7/7k/8/8/8/8/8/K7 b - - 0 1",
     true},
    {"position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1 moves a7a8", "position fen Q7/7k/8/8/8/8/8/K7 b - - 0 1",
     true},
};

struct RefusedCase {
    const char* line;
    const char* said;
    const char* same; // the position the moves before the refused one reach
};

const RefusedCase Refused[] = {
    {"position startpos moves e2e4 e2e4", "\n error move not legal e2e4 ERROR parsing e2e4\n",
     "position startpos moves e2e4"},
    {"position startpos moves e2e4  e7e5", " ERROR parsing \n", "position startpos moves e2e4"},
    {"position startpos moves e2e4 e7e8q", "\n error move not legal e7e8q ERROR parsing e7e8q\n",
     "position startpos moves e2e4"},
    {"position startpos moves e2e4 e7e5x", " UNDETECTED PROM  ERROR parsing e7e5x\n",
     "position startpos moves e2e4"},
    {"position startpos moves e2e4 E7E5 g1f3", " ERROR parsing E7E5\n", "position startpos moves e2e4"},
    {"position fen 4k3/8/8/8/8/8/4r3/4K3 w - - 0 1 moves e1f2",
     "\n error move not legal e1f2 ERROR parsing e1f2\n", "position fen 4k3/8/8/8/8/8/4r3/4K3 w - - 0 1"},
};
} // namespace

TEST(UciPosition, SetsThePositionAndPlaysItsMoves) {
    cUci u;
    for (const auto& c : Played) {
        SCOPED_TRACE(c.line);
        u.s.send(c.line);
        const std::string said = u.sync();
        if (c.printed) {
            EXPECT_NE(said.find("\ncastle "), std::string::npos) << said;
            EXPECT_NE(said.find(" key "), std::string::npos) << said;
            EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        const std::string key = u.key();
        u.s.send(c.same);
        u.sync();
        EXPECT_EQ(u.key(), key);
    }
}

TEST(UciPosition, RefusesAMoveAndKeepsTheMovesBeforeIt) {
    cUci u;
    for (const auto& c : Refused) {
        SCOPED_TRACE(c.line);
        u.s.send(c.line);
        EXPECT_EQ(u.sync(), c.said);
        const std::string key = u.key();
        u.s.send(c.same);
        u.sync();
        EXPECT_EQ(u.key(), key);
    }
}

TEST(UciPosition, ABadFenOrNoStartKeepsThePreviousPosition) {
    cUci u;
    u.s.send("position startpos moves e2e4");
    u.sync();
    const std::string key = u.key();
    for (const std::string line : {
             "position fen xx w - - moves e7e5",
             "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1 moves e2e4",
             "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNZ w KQkq - 0 1",
             "position fen 8/8/8",
             "position fen 8/8/8/8/8/8/8/K6k w",
         }) {
        SCOPED_TRACE(line);
        u.s.send(line);
        const std::string said = u.sync();
        // The reader's message ends its line, so that the next reply starts one.
        EXPECT_TRUE(std::regex_search(said, std::regex("error", std::regex::icase))) << said;
        EXPECT_EQ(said.back(), '\n');
        EXPECT_EQ(said.find(" key "), std::string::npos) << said;
        EXPECT_EQ(u.key(), key);
    }
    for (const std::string line : {"position", "position moves e7e5", "position fen "}) {
        u.s.send(line);
        EXPECT_EQ(u.sync(), "\n error - not starting position defined \n");
        EXPECT_EQ(u.key(), key);
    }
}

TEST(UciPosition, AMoveListLongerThanTheGameHistoryIsCutWithARefusedMove) {
    cUci u;
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string line = "position startpos moves";
    for (int i = 0; i < 1100; ++i)
        line += std::string(" ") + cycle[i % 4];
    u.s.send(line);
    // 1022 moves fit beside the records a search line needs; the 1023rd is refused.
    EXPECT_EQ(u.sync(), "\n error move not legal f3g1 ERROR parsing f3g1\n");
    const std::string key = u.key();

    const std::string searched = u.go("go depth 3");
    EXPECT_TRUE(std::regex_search(searched, std::regex("\nbestmove [a-h][1-8][a-h][1-8]$"))) << searched;
    // With no room for a longer line the search ends by itself long before "stop".
    u.s.send("go infinite");
    EXPECT_NE(u.s.expect("^info depth 48 "), "");
    EXPECT_EQ(matching(u.sync(), "bestmove").size(), 0u);
    u.s.send("stop");
    EXPECT_NE(u.bestmove(), "");
    EXPECT_EQ(u.key(), key);

    u.s.send("position startpos moves g1f3 g8f6");
    EXPECT_NE(u.sync().find(" key "), std::string::npos);
    EXPECT_EQ(u.key(), key);
}
