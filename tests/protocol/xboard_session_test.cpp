// xboard sessions: the handshake, ping, line forms and the command table's order, a game against the
// engine with every move checked, move input and its rejections, undo and remove, setboard, a game
// longer than the history holds, and the transposition table's size.
#include <gtest/gtest.h>

#include "platform/buildvariant.h"
#include "protocol/xboard_helpers.h"
#include "variant.h"

namespace {
using namespace xb;

const std::string MynameLine = "feature myname=\"" + Myname + "\"\n";
const std::string Features = "\nfeature ping=1\n"
                             "feature setboard=1\n"
                             "feature usermove=1\n"
                             "feature time=1\n"
                             "feature reuse=1\n"
                             "feature analyze=1\n" +
                             MynameLine +
                             "feature name=0\n"
                             "feature pause=0\n"
                             "feature playother=1\n"
                             "feature done=1\n";

TEST(XboardSession, FeaturesAtTheStartAndOnProtover) {
    cXboard e;
    // The rest of the "xboard" line is skipped without output: the block is all there is.
    EXPECT_EQ(e.s.output(), Features);
    const std::size_t at = e.mark();
    e.send("protover 2");
    e.sync();
    EXPECT_EQ(e.since(at), Features + "pong 1\n");
    e.send("quit");
    EXPECT_TRUE(e.s.expect_exit(0, Wait));
}

TEST(XboardSession, PingIsAnsweredWithItsNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ping 7", "pong 7"},
        {"ping -3", "pong -3"},
        {"ping 98765432101", "pong 98765432101"}, // beyond 32 bits
        {"ping 12\r", "pong 12"},
        {"ping 5   ", "pong 5"},
        {"ping  +8 later", "pong 8"},
        {"ping abc", "pong abc"},
        {"ping 123456789012345678901234567890", "pong 123456789012345678901234567890"},
    };
    cXboard e;
    for (const auto& [line, reply] : cases) {
        SCOPED_TRACE(line);
        const std::size_t at = e.mark();
        e.send(line);
        e.send("ping 0");
        e.expect("^pong 0$");
        EXPECT_EQ(e.since(at), reply + "\npong 0\n");
    }
}

TEST(XboardSession, TableWordsAnywhereInTheLineAndRejectedFeatures) {
    cXboard e;
    e.send("new");
    // "force" comes before "go" in the table; "accepted " and "rejected " before "analyze".
    for (const char* line : {"force go", "accepted analyze", "rejected analyze", "rejected setboard",
                             "rejected usermove", "rejected playother", "rejected ping", "accepted done"}) {
        SCOPED_TRACE(line);
        const std::size_t at = e.mark();
        e.send(line);
        e.sync();
        EXPECT_TRUE(std::regex_match(e.since(at), std::regex("pong \\d+\n"))) << e.since(at);
    }
    // Blank lines, a carriage-return line and unknown words do nothing.
    const std::size_t at = e.mark();
    e.s.sendraw("\n\r\n   \npost\ncomputer\nnopost\nhint\n");
    e.sync();
    EXPECT_TRUE(std::regex_match(e.since(at), std::regex("pong \\d+\n"))) << e.since(at);
    // A move line with a trailing blank and carriage return is read without them.
    e.send("new");
    e.s.sendraw("usermove e2e4 \r\n");
    cGame g;
    ASSERT_TRUE(g.play("e2e4"));
    EXPECT_TRUE(g.play(e.move()));
}

TEST(XboardSession, GameFromNewWithEveryEngineMoveLegal) {
    cXboard e;
    cGame g;
    e.send("new");
    e.send("level 0 1 0");
    const std::vector<std::string> claims = {"0-1 {black mates (claimed by Kestrum)}",
                                             "1-0 {white mates (claimed by Kestrum)}",
                                             "1/2-1/2 {stalemate (claimed by Kestrum)}"};
    const std::string anyclaim = R"(^(0-1|1-0|1/2-1/2) \{(black mates|white mates|stalemate) \(claimed)";
    int engine_moves = 0;
    for (int turn = 0; turn < 30; ++turn) {
        // Our side (white) plays a varying legal move, with the clock lines xboard sends first.
        std::vector<std::string> moves = g.legal();
        ASSERT_FALSE(moves.empty());
        const std::string ours = moves[static_cast<std::size_t>(turn * 7 + 3) % moves.size()];
        ASSERT_TRUE(g.play(ours));
        e.send("time 700");
        e.send("otim 700");
        e.send("usermove " + ours);
        if (g.legal().empty()) {
            e.expect(anyclaim);
            break;
        }
        const std::string reply = e.move();
        ASSERT_TRUE(g.play(reply)) << "engine move " << reply << " after " << ours << " in " << g.fen();
        ++engine_moves;
        e.expect("^pondermove ");
        if (g.legal().empty()) {
            // The engine gave mate or stalemate: its claim follows its move at once.
            e.expect(anyclaim);
            break;
        }
    }
    EXPECT_GE(engine_moves, 5);
    EXPECT_EQ(placement(e.fen()), placement(g.fen()));
}

TEST(XboardSession, RejectedUsermovesKeepThePositionAndSayIllegalMove) {
    struct Case {
        std::string move;
        std::string message; // the move reader's own message, before the protocol lines
    };
    const std::vector<Case> cases = {
        {"e2e5", "\n error move not legal e2e5"},
        {"e2e4q", "\n error move not legal e2e4q"},
        {"e2e4k", " UNDETECTED PROM "},
        {"e2", ""},
        {"E2E4", ""},
        {"i2i4", ""},
        {"e7e5", "\n error move not legal e7e5"}, // the other side's move
    };
    cXboard e;
    e.send("new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        const std::size_t at = e.mark();
        e.send("usermove " + c.move);
        e.sync();
        EXPECT_EQ(e.since(at), c.message + "\n not understood move " + c.move + "\nIllegal move: " + c.move +
                                   "\npong " + std::to_string(&c - &cases[0] + 1) + "\n");
    }
    EXPECT_EQ(e.fen(), startfen);
    // A move that leaves the own king attacked is illegal too.
    e.send("force");
    e.send("setboard 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1");
    e.send("usermove e2d3");
    e.expect("^Illegal move: e2d3$");
    EXPECT_EQ(placement(e.fen()), "4k3/4r3/8/8/8/8/4B3/4K3 w - -");
}

TEST(XboardSession, PromotionsByLetterAndFourCharactersAsQueen) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"e7e8", "4Q3"}, {"e7e8q", "4Q3"}, {"e7e8n", "4N3"}, {"e7e8r", "4R3"}, {"e7e8b", "4B3"}};
    cXboard e;
    e.send("force");
    for (const auto& [move, rank8] : cases) {
        SCOPED_TRACE(move);
        e.send("setboard 8/4P3/8/8/8/8/k7/4K3 w - - 0 1");
        e.send("usermove " + move);
        EXPECT_EQ(placement(e.fen()), rank8 + "/8/8/8/8/8/k7/4K3 b - -");
    }
    for (const char* bad : {"e7e8Q", "e7e8k"}) {
        e.send("setboard 8/4P3/8/8/8/8/k7/4K3 w - - 0 1");
        e.send(std::string("usermove ") + bad);
        e.expect(std::string("^Illegal move: ") + bad + "$");
    }
}

TEST(XboardSession, UndoAndRemove) {
    cXboard e;
    e.send("new");
    e.send("undo"); // nothing to take back
    EXPECT_EQ(e.fen(), startfen);

    // "remove" takes back the engine's reply and our move; the engine keeps black and waits.
    e.send("usermove e2e4");
    e.move();
    e.sync(); // its "pondermove" line is in too, before the mark
    e.send("remove");
    std::size_t at = e.mark();
    EXPECT_EQ(e.fen(), startfen);
    EXPECT_EQ(e.since(at).find("move "), std::string::npos);
    e.send("usermove d2d4");
    cGame g;
    ASSERT_TRUE(g.play("d2d4"));
    EXPECT_TRUE(g.play(e.move()));

    // In force mode "undo" takes back one move at a time, also past the moves made since the last
    // search, and then nothing; the engine then plays from the start position.
    e.send("new");
    e.send("force");
    for (const char* m : {"e2e4", "e7e5", "g1f3"})
        e.send(std::string("usermove ") + m);
    e.send("undo");
    EXPECT_EQ(placement(e.fen()), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6");
    for (int i = 0; i < 6; ++i)
        e.send("undo");
    EXPECT_EQ(placement(e.fen()), placement(startfen));
    e.send("go");
    cGame fresh;
    EXPECT_TRUE(fresh.play(e.move()));
    // "remove" with a single move in the history leaves it.
    e.send("force");
    e.send("remove");
    EXPECT_EQ(placement(e.fen()), placement(fresh.fen()));
}

TEST(XboardSession, SetboardGoodBadAndWithALeadingBlank) {
    cXboard e;
    e.send("force");
    const std::string good = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5 20";
    e.send("setboard " + good);
    EXPECT_EQ(placement(e.fen()), placement(good));

    // A rejected text keeps the position: the reader's message, then the protocol's error line.
    const std::vector<std::string> bad = {
        "setboard 8/8/8/8/8/8/8 w - -",
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -",
        "setboard no position here",
        "setboard k7/8/8/8/8/8/8/K6P w - -",
        // The FEN is taken from the tenth character on, so a leading blank keeps a blank in front of
        // it, which the reader rejects.
        " setboard 7k/8/8/8/8/8/8/K7 w - - 0 1",
    };
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        e.send(line);
        e.expect("^tellusererror Illegal position$");
        EXPECT_EQ(placement(e.fen()), placement(good));
    }
    // The engine plays from a position that was set.
    e.send("setboard 7k/8/8/8/8/8/8/KQ6 w - - 0 1");
    e.send("go");
    cGame g("7k/8/8/8/8/8/8/KQ6 w - - 0 1");
    EXPECT_TRUE(g.play(e.move()));
}

TEST(XboardSession, KnightShufflesBeyondTheHistoryAreRefused) {
    cXboard e;
    e.send("force");
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string lines;
    for (int i = 0; i < 1100; ++i)
        lines += std::string("usermove ") + cycle[i % 4] + "\n";
    const std::size_t at = e.mark();
    e.s.sendraw(lines, Wait);
    e.sync(120000);
    // The history keeps room for the engine's reply and its search: moves beyond that are refused.
    const int refused = count(e.since(at), "Illegal move: ");
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 100);
    EXPECT_EQ(count(e.since(at), "not understood move"), refused);
    const int played = 1100 - refused;
    const std::string expected = played % 4 == 0 ? placement(startfen)
                                 : played % 4 == 2
                                     ? "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq -"
                                     : "(odd count)";
    EXPECT_EQ(placement(e.fen()), expected) << played << " moves played";
    // The engine can still take its turn: it claims the repetition and the fifty-move rule and moves.
    e.send("go");
    e.expect(R"(^1/2-1/2 \{3-fold repetition \(claimed by Kestrum\)\}$)");
    cGame g;
    for (int i = 0; i < played; ++i)
        ASSERT_TRUE(g.play(cycle[i % 4]));
    EXPECT_TRUE(g.play(e.move()));
    e.send("force");
    e.send("usermove f6g8");
    e.expect("^Illegal move: f6g8$");
    e.send("quit");
    EXPECT_TRUE(e.s.expect_exit(0, Wait));
}

TEST(XboardSession, EndOfInputAndQuitEndWithStatusZero) {
    for (bool quit : {false, true}) {
        cXboard e;
        e.send("new");
        e.send("usermove e2e4");
        e.move();
        if (quit)
            e.send("quit");
        else
            e.s.closeinput();
        EXPECT_TRUE(e.s.expect_exit(0, Wait));
    }
}

// The table's usable entries, from the statistics the log gets after the last search: the entries
// written over the share of the table they fill.
double tableentries(const std::string& log) {
    static const std::regex stats(R"(write: (\d+) probe: \d+ hit: \d+\nhit success [^\n]*\n)"
                                  R"(% elements written from total = ([^%\n]+)%)");
    double entries = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), stats), end; it != end; ++it)
        entries = std::stod((*it)[1]) * 100 / std::stod((*it)[2]);
    return entries;
}

TEST(XboardSession, TheTableStartsAt16MbOr64MbOnWindowsWhereTablehashIsNoKey) {
    const struct {
        const char* ini;
        double entries; // megabytes x 1,000,000 / 24 - 2
    } cases[] = {
        {"log on\n", WindowsBuild ? 2666664 : 666664},
        {"log on\ntablehash 32\n", IniHasTableSize ? 1333331 : 2666664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        cXboard e(c.ini);
        e.send("new");
        e.send("sd 4");
        e.send("usermove e2e4");
        e.move();
        e.send("quit");
        EXPECT_TRUE(e.s.expect_exit(0, Wait));
        EXPECT_NEAR(tableentries(e.log()), c.entries, c.entries * 1e-4) << e.log();
    }
}

} // namespace
