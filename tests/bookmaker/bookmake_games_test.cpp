// What the book maker reads from PGN games: the pairs it stores, their counts and their order.
#include "bookmake_helpers.h"

#include <memory>

using namespace bookmaketest;

namespace {
// Thirty-three plies in all, as the assertion in the first test checks; the default depth of 28
// keeps the first 30 of them.
const char* const OperaMoves =
    "e4 e5 Nf3 d6 d4 Bg4 dxe5 Bxf3 Qxf3 dxe5 Bc4 Nf6 Qb3 Qe7 Nc3 c6 Bg5 b5 Nxb5 cxb5 "
    "Bxb5+ Nbd7 O-O-O Rd8 Rxd7 Rxd7 Rd1 Qe6 Bxd7+ Nxd7 Qb8+ Nxb8 Rd8#";

// The same game as PGN with tags, numbered moves and a result; its records are expected to match a
// replay of OperaMoves.
const char* const OperaGame = "[Event \"Paris\"]\n"
                              "[White \"Morphy\"]\n"
                              "[Result \"1-0\"]\n"
                              "\n"
                              "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7\n"
                              "8. Nc3 c6 9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7\n"
                              "14. Rd1 Qe6 15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0\n"
                              "\n";

// Comments, variations, glyphs, black move numbers, an escape line and a result inside a comment
// line that is not a line of its own.
const char* const AnnotatedGame = "[Event \"annotated\"]\n"
                                  "\n"
                                  "1. d4 {the queen's pawn} d5 (1... Nf6 2. c4 (2. Nf3 g6) e6) 2. c4 $1\n"
                                  "% an escape line with 1-0 in it\n"
                                  "2... e6 ; a comment to the end of the line (\n"
                                  "3. Nc3! Nf6?! 4. Bg5 {pinning\n"
                                  "the knight} Be7 0-1\n"
                                  "\n";

// Move numbers written without a space ("1.e4") must still be dropped; the game gives three plies.
const char* const ShortGame = "[Event \"short\"]\n\n1.e4 c5 2.Nf3 1/2-1/2\n\n";

// Takes the first vector by value so the caller's copy is left untouched and the appended result
// can be returned.
std::vector<S_bookentry> concat(std::vector<S_bookentry> a, const std::vector<S_bookentry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Clamps n to the line's length, so asking for 33 plies of a 33-ply game returns the whole line.
std::vector<S_bookentry> firstplies(const std::vector<S_bookentry>& line, std::size_t n) {
    return {line.begin(), line.begin() + static_cast<std::ptrdiff_t>(std::min(n, line.size()))};
}

// The size check adds to the record comparison: readrecords drops a trailing partial record, so
// only the byte count shows stray bytes.
void expectbook(const std::string& name, const std::vector<S_bookentry>& expected) {
    const std::vector<S_bookentry> got = readrecords(name);
    EXPECT_EQ(describe(got), describe(expected));
    EXPECT_EQ(readfile(name).size(), expected.size() * BookRecordSize);
}

// Extra option words come after the fixed ones, so a test's "-d" or "-c" is read last.
sRun make(const std::string& pgn, std::vector<std::string> extra = {}) {
    writefile("games.pgn", pgn);
    std::vector<std::string> words = {"-bookmake", "-p", "games.pgn", "-o", "book.bin"};
    words.insert(words.end(), extra.begin(), extra.end());
    return runmaker(words);
}

// Runs a maker object on the PGN text, for the game counters that the messages do not show.
std::unique_ptr<cBookmake> makedirect(const std::string& pgn) {
    writefile("games.pgn", pgn);
    auto maker = std::make_unique<cBookmake>();
    maker->options.pgnfile = "games.pgn";
    maker->options.outfile = "book.bin";
    maker->options.outfileset = 1;
    {
        // The braces end the capture before the maker is returned, so only readpgn's messages are
        // swallowed.
        StdoutCapture quiet;
        EXPECT_TRUE(maker->readpgn());
    }
    // readpgn on its own writes book.bin here, since the tests that use this read that file
    // afterwards.
    return maker;
}
} // namespace

// Each test runs in its own temporary directory, so the fixed names games.pgn and book.bin never
// clash between tests.
class BookmakeGames : public BookmakeDir {};

// Expected: 30 opera plies at the default depth, then the annotated game's 8 main-line plies, then
// only the short game's c5 and Nf3. Its e4 is already the first record, giving 30+8+2 = 40
// entries.
TEST_F(BookmakeGames, ThreeGamesGiveTheirOpeningPliesInFirstAppearanceOrder) {
    const auto opera = replay(splitwords(OperaMoves));
    // Only the main line counts: the moves inside parentheses, the escape line and the text after
    // ';' add no records.
    const auto annotated = replay({"d4", "d5", "c4", "e6", "Nc3", "Nf6", "Bg5", "Be7"});
    const auto shortgame = replay({"e4", "c5", "Nf3"});
    ASSERT_EQ(opera.size(), 33u);

    // e4 from the start position is seen twice: the first record's count goes up.
    auto expected = concat(concat(firstplies(opera, 30), annotated), {shortgame[1], shortgame[2]});
    // A count is sightings minus one: e4 from the start is seen twice here, so it becomes 1.
    expected[0].count = 1;

    // The same PGN is run once with LF and once with CRLF line ends, and both must give the same
    // book.
    for (const char* lineend : {"\n", "\r\n"}) {
        std::string pgn = std::string(OperaGame) + AnnotatedGame + ShortGame;
        if (std::string(lineend) != "\n") {
            std::string crlf;
            for (char c : pgn)
                crlf += c == '\n' ? std::string(lineend) : std::string(1, c);
            pgn = crlf;
        }
        // Removing the book first keeps a file left by the previous round from passing for this
        // round's output.
        std::filesystem::remove("book.bin");
        const sRun run = make(pgn);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("\n found 40 entries \ntrimmed to 40 entries "), std::string::npos)
            << run.output;
        expectbook("book.bin", expected);
    }
}

// Depth d keeps 2*(d/2)+2 plies with integer division. For example, 3 gives 2*1+2 = 4 and 28 gives
// 30. Values 0 and -5 fall back to the default 28, giving 30 plies, and 48 asks for 50 plies, so
// the whole 33-ply game is kept.
TEST_F(BookmakeGames, DepthCountsPairsOfPlies) {
    const auto opera = replay(splitwords(OperaMoves));
    const struct {
        const char* depth;
        std::size_t plies;
    } cases[] = {{"3", 4}, {"4", 6}, {"28", 30}, {"1", 2}, {"0", 30}, {"48", 33}, {"-5", 30}};
    for (const auto& c : cases) {
        std::filesystem::remove("book.bin");
        const sRun run = make(OperaGame, {"-d", c.depth});
        EXPECT_EQ(run.status, 0);
        SCOPED_TRACE(c.depth);
        expectbook("book.bin", firstplies(opera, c.plies));
    }
}

// Counts here: e4 is seen three times, giving 2; e5 and Nf3 are seen twice, giving 1; Nc6, Nf6 and
// c5 are seen once, giving 0. The records keep the order in which they first appear.
TEST_F(BookmakeGames, CountIsSightingsMinusOneAndMincountFilters) {
    const std::string pgn = "1. e4 e5 2. Nf3 Nc6 *\n"
                            "1. e4 e5 2. Nf3 Nf6 *\n"
                            "1. e4 c5 *\n";
    const auto a = replay({"e4", "e5", "Nf3", "Nc6"});
    const auto b = replay({"e4", "e5", "Nf3", "Nf6"});
    const auto c = replay({"e4", "c5"});
    auto all = std::vector<S_bookentry>{a[0], a[1], a[2], a[3], b[3], c[1]};
    all[0].count = 2;
    all[1].count = 1;
    all[2].count = 1;

    const struct {
        const char* mincount;
        std::vector<S_bookentry> kept;
    } cases[] = {
        {"0", all}, {"-3", all}, {"1", {all[0], all[1], all[2]}}, {"2", {all[0]}}, {"3", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mincount);
        std::filesystem::remove("book.bin");
        const sRun run = make(pgn, {"-c", k.mincount});
        EXPECT_EQ(run.status, 0);
        // The "trimmed to" message reports how many records are left after the mincount filter.
        EXPECT_NE(run.output.find("\ntrimmed to " + std::to_string(k.kept.size()) + " entries "),
                  std::string::npos)
            << run.output;
        expectbook("book.bin", k.kept);
    }
}

// Each game's plies are seen twice, so every count is 1; games counts both games.
TEST_F(BookmakeGames, OneLineGamesAreEachReadAndCounted) {
    // Two games each on a single line: each ends at its own result.
    const auto maker =
        makedirect("[Event \"a\"]\n1. e4 e5 2. Nf3 1/2-1/2\n\n[Event \"b\"]\n1. e4 e5 2. Nf3 1/2-1/2\n");
    EXPECT_EQ(maker->games, 2u);
    auto expected = replay({"e4", "e5", "Nf3"});
    for (auto& e : expected)
        e.count = 1;
    expectbook("book.bin", expected);
}

// Square numbers follow rank*16+file, so g8 is 7*16+6 = 118, e7 is 100, and c6 is 82.
TEST_F(BookmakeGames, PinnedPieceCastlingWithCheckAndPromotions) {
    // 4...Ne7 names the g8 knight: the c6 knight is pinned. 8.O-O+ checks along the f-file.
    // 5.bxa8=Q and 5.bxc8N promote, the second written without "=".
    const std::string pgn = "1. e4 e5 2. Nf3 Nc6 3. Bb5 d6 4. O-O Ne7 *\n"
                            "1. f4 e5 2. fxe5 f6 3. exf6 Kf7 4. fxg7 Bxg7 5. Nh3 Ne7 6. e3 d6 7. Be2 d5\n"
                            "8. O-O+ Kg8 *\n"
                            "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 5. bxa8=Q *\n"
                            "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 5. bxc8N *\n";
    // A stopped game would mean one of these moves was read as illegal. Zero stopped games means
    // each of the four games was read to its end.
    EXPECT_EQ(makedirect(pgn)->stoppedgames, 0u);

    const auto records = readrecords("book.bin");
    // Scans every record for a move with all four fields matching, whatever its key.
    const auto has = [&](unsigned from, unsigned to, unsigned flag, unsigned promoted) {
        for (const auto& e : records)
            if (FROM(e.move) == from && TO(e.move) == to && FLAG(e.move) == flag &&
                PROMOTED(e.move) == promoted)
                return true;
        return false;
    };
    EXPECT_TRUE(has(118, 100, FlagE, 0));  // g8-e7
    EXPECT_FALSE(has(82, 100, FlagE, 0));  // not c6-e7
    EXPECT_TRUE(has(4, 6, FlagCA, 0));     // e1-g1 castling
    EXPECT_TRUE(has(101, 118, FlagE, 0));  // Kf7-g8, the answer to the check
    EXPECT_TRUE(has(97, 112, FlagE, pwQ)); // b7xa8=Q
    EXPECT_TRUE(has(97, 114, FlagE, pwN)); // b7xc8=N
    // The third game shares 1.e4 with the first, the fourth all but its last ply with the third.
    EXPECT_EQ(records.size(), 8u + 16u + 8u + 1u);
}

// The second game has a FEN tag but no SetUp tag and is still skipped, so two games are skipped.
// SetUp "0" is read as a normal game.
TEST_F(BookmakeGames, SetUpGamesAreSkippedAndCounted) {
    const std::string pgn = "[Event \"fen\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n"
                            "1. e4 Kd7 *\n\n"
                            "[Event \"fen only\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. e3 *\n\n"
                            "[Event \"normal\"]\n[SetUp \"0\"]\n\n1. e4 e5 *\n";
    const sRun run = make(pgn);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("\n skipped 2 games that start from a set-up position "), std::string::npos)
        << run.output;
    expectbook("book.bin", replay({"e4", "e5"}));
}

// Ke3 and the word "Bishop" each stop their game. The plies before them are kept and both games
// count as ended early, while 1.c4 still adds its own record.
TEST_F(BookmakeGames, IllegalMoveEndsTheGameAndKeepsItsEarlierPlies) {
    // Ke3 is not legal; the game before it stays, the next game is read as usual.
    const std::string pgn = "1. e4 e5 2. Ke3 Nc6 3. Nf3 1-0\n\n1. d4 d5 2. Bishop 0-1\n\n1. c4 *\n";
    const sRun run = make(pgn);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("\n 2 games ended early"), std::string::npos) << run.output;
    const auto e4 = replay({"e4", "e5"});
    const auto d4 = replay({"d4", "d5"});
    expectbook("book.bin", concat(concat(e4, d4), replay({"c4"})));
}

TEST_F(BookmakeGames, TruncatedLastGameIsNotRead) {
    // The cut game is counted in games, yet none of its plies reach the book.
    EXPECT_EQ(makedirect(std::string(ShortGame) + "[Event \"cut\"]\n\n1. d4 d5 2. c4\n")->games, 2u);
    expectbook("book.bin", replay({"e4", "c5", "Nf3"}));
}

// A " . " is printed for every tenth game, and the hundredth prints "\n---> game 100 . " instead.
// Here that gives twelve marks for 120 games.
TEST_F(BookmakeGames, ProgressMarksEveryTenAndHundredGames) {
    std::string pgn;
    for (int i = 0; i < 120; ++i)
        pgn += "1. e4 e5 *\n";
    const sRun run = make(pgn);
    EXPECT_EQ(run.status, 0);
    std::string marks;
    for (int g = 10; g <= 120; g += 10)
        marks += (g == 100 ? "\n---> game 100 . " : " . ");
    EXPECT_NE(run.output.find("\nsetting depth 28" + marks + "\n found 2 entries "), std::string::npos)
        << run.output;
    auto expected = replay({"e4", "e5"});
    for (auto& e : expected)
        e.count = 119;
    expectbook("book.bin", expected);
}
