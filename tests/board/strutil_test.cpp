/*
 * Table-driven checks of the string helpers used to read commands: percentages, substring search,
 * splitting, integer parsing and line-end stripping. Each case states the exact result for empty,
 * malformed and out-of-range input: a miss reports -1, and a bad or overflowing number gives 0
 * rather than a clamped or partial value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "board/strutil.h"

TEST(Percent, Cases) {
    const struct {
        int a, b;
        double result;
    } cases[] = {{0, 5, 0.0},       {5, 0, 0.0},   {3, 4, 75.0}, {-1, 4, -25.0},
                 {1, 3, 100.0 / 3}, {7, 7, 100.0}, {5, 2, 250.0}};
    // A zero divisor gives 0, the sign carries through, and nothing caps at 100: 5 of 2 gives 250.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(percent(c.a, c.b), c.result) << c.a << " " << c.b;
    // Values past the int range work too: 1e10 of 4e10 gives 25.
    EXPECT_DOUBLE_EQ(percent(1e10, 4e10), 25.0);
    EXPECT_DOUBLE_EQ(percent(0.0, 4e10), 0.0);
}

TEST(FindSubstr, StartAndEndOfTheFirstMatch) {
    const struct {
        std::string needle, haystack;
        bool found;
        int start, end;
    } cases[] = {
        {"go", "ponderhit", false, -1, -1}, {"log ", "log on", true, 0, 4},
        {"go", "go depth 5", true, 0, 2},   {"depth", "go depth 5 depth 6", true, 3, 8},
        {"Quit", "quit", false, -1, -1},    {"", "abc", true, 0, 0},
        {"abc", "", false, -1, -1},         {"quit", "quit", true, 0, 4},
    };
    // The cases show that matching is case-sensitive, an empty needle matches at 0, only the first
    // match counts ("depth" at 3, not 11), and the end is start plus needle length, 3 + 5 = 8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needle + " in " + c.haystack);
        // The index starts at 99 so that a miss is seen to write -1 rather than leave the index
        // alone.
        int index = 99;
        EXPECT_EQ(findsubstr(c.needle, c.haystack, index), c.found);
        EXPECT_EQ(index, c.start);
        index = 99;
        EXPECT_EQ(findsubstrend(c.needle, c.haystack, index), c.found);
        EXPECT_EQ(index, c.end);
    }
}

TEST(StringSplitter, KeepsEmptyPiecesAndAppends) {
    using V = std::vector<std::string>;
    const struct {
        std::string text;
        char sep;
        V pieces;
    } cases[] = {
        {"a;b;", ';', {"a", "b", ""}},   {"", ';', {""}},
        {"abc", ';', {"abc"}},           {";a", ';', {"", "a"}},
        {"a;;b", ';', {"a", "", "b"}},   {"w KQkq  - 0", ' ', {"w", "KQkq", "", "-", "0"}},
        {"8/8/8", '/', {"8", "8", "8"}},
    };
    // No piece is dropped: a trailing separator adds an empty last piece, empty text gives one
    // empty piece, and the double space between FEN fields gives an empty piece.
    for (const auto& c : cases) {
        V out;
        stringsplitter(c.text, c.sep, out);
        EXPECT_EQ(out, c.pieces) << '"' << c.text << '"';
    }
    // The splitter appends to what out already holds instead of clearing it.
    V out = {"kept"};
    stringsplitter("x y", ' ', out);
    EXPECT_EQ(out, (V{"kept", "x", "y"}));
}

TEST(StrToInt, SignedCases) {
    const struct {
        std::string text;
        int skip;
        int result;
    } cases[] = {
        {"sd 12", 3, 12},
        {"sd 12", 9, 0},
        {"sd 12", 5, 0},
        {"x12", 0, 0},
        {" -7 and more", 0, -7},
        {"+15", 0, 15},
        {"\t 42abc", 0, 42},
        {"- 5", 0, 0},
        {"", 0, 0},
        {"2147483647", 0, 2147483647},
        {"-2147483648", 0, std::numeric_limits<int>::min()},
        {"2147483648", 0, 0},
        {"-2147483649", 0, 0},
        {"99999999999999999999999", 0, 0},
        {"hash 64", 5, 64},
        {"hash 64", 4, 64},
        {"hash 64", 6, 4},
    };
    // skip is the number of leading characters passed over, and skipping to the end or past it
    // gives 0. After that, blanks are passed, one sign is read and trailing junk is ignored; a
    // value outside int, such as 2147483648, gives 0, and "hash 64" with skip 6 reads only "4".
    for (const auto& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(strtoint(text, c.skip), c.result) << '"' << c.text << "\" " << c.skip;
        EXPECT_EQ(text, c.text);
    }
}

TEST(StrToInt, UnsignedCases) {
    const struct {
        std::string text;
        int skip;
        unsigned result;
    } cases[] = {
        {"movestogo 40", 10, 40},
        {"4294967295", 0, 4294967295u},
        {"4294967296", 0, 0},
        {"-7", 0, 0},
        {" -1", 0, 0},
        {"-0", 0, 0},
        {"+8", 0, 8},
        {"abc", 0, 0},
        {"12", 5, 0},
    };
    // Any minus sign gives 0, even before a zero or after a blank, and so does one past
    // 4294967295.
    for (const auto& c : cases)
        EXPECT_EQ(strtouint(c.text, c.skip), c.result) << '"' << c.text << '"';
}

// The 64-bit readers hold at the exact limits and give 0 one past them, for a non-number, or when
// skip runs past the text.
TEST(StrToInt, SixtyFourBitCases) {
    EXPECT_EQ(strtoint64("nodes 9223372036854775807", 6), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(strtoint64("-9223372036854775808", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(strtoint64("9223372036854775808", 0), 0);
    EXPECT_EQ(strtoint64("-9223372036854775809", 0), 0);
    EXPECT_EQ(strtoint64("x", 0), 0);
    EXPECT_EQ(strtouint64("18446744073709551615", 0), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(strtouint64("18446744073709551616", 0), 0u);
    EXPECT_EQ(strtouint64("-3", 0), 0u);
    EXPECT_EQ(strtouint64("ab 77", 3), 77u);
    EXPECT_EQ(strtouint64("77", 30), 0u);
}

TEST(LineEnds, StripOneCarriageReturnOrAllTrailingBlanks) {
    const struct {
        std::string line, cr, trailing;
    } cases[] = {
        {"quit\r", "quit", "quit"},
        {"quit\r\r", "quit\r", "quit"},
        {"quit", "quit", "quit"},
        {"", "", ""},
        {"\r", "", ""},
        {"log on \t\r", "log on \t", "log on"},
        {"a\rb", "a\rb", "a\rb"},
        {" \t", " \t", ""},
    };
    // stripcr removes one final \r only and leaves an inner one; striptrailing removes every
    // trailing blank, tab and \r, down to empty for a line of blanks.
    for (const auto& c : cases) {
        std::string a = c.line, b = c.line;
        stripcr(a);
        striptrailing(b);
        EXPECT_EQ(a, c.cr);
        EXPECT_EQ(b, c.trailing);
    }
}
