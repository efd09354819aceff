/*
 * Checks how movetext is cut into tokens: move numbers, comments, variations, annotation glyphs
 * and numbered annotations are dropped, while moves and results come through in order. A second
 * test checks which words count as results.
 */
#include <gtest/gtest.h>

#include <string>

#include "bookmaker/pgntokens.h"

namespace {
// Joins the tokens with '|' so each case compares one string; input with no tokens gives "".
std::string words(const std::string& movetext) {
    cPgntokens tokens(movetext);
    std::string token, all;
    while (tokens.next(token))
        all += (all.empty() ? "" : "|") + token;
    return all;
}
} // namespace

TEST(PgnTokens, MovetextSplitsIntoMovesAndResults) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // An unclosed comment or variation swallows the rest of the text, while stray closing brackets
    // are ignored. A move number without a dot is dropped too.
    const Case cases[] = {
        {"1. e4 e5 2. Nf3 Nc6 1-0", "e4|e5|Nf3|Nc6|1-0"},
        {"1.e4 e5 2.Nf3", "e4|e5|Nf3"},
        {"1. e4 1... e5 2. Nf3 2...Nc6 0-1", "e4|e5|Nf3|Nc6|0-1"},
        {"1. e4 {best by test} e5 {a comment\nover two lines} 2. Nf3 *", "e4|e5|Nf3|*"},
        {"1. e4 e5 ; rest of the line { not a comment start\n2. Nf3 1/2-1/2", "e4|e5|Nf3|1/2-1/2"},
        {"1. e4 (1. d4 d5 (1... Nf6 2. c4) 2. c4 {a ) inside} ; a ( here\n) e5 2. Nf3", "e4|e5|Nf3"},
        {"1. e4 $1 e5 $14 2. Nf3$2 Nc6", "e4|e5|Nf3|Nc6"},
        {"1. e4! e5? 2. Nf3!? Nc6?! 3. Bb5!! a6??", "e4|e5|Nf3|Nc6|Bb5|a6"},
        {"1. e4 ! e5 ?? 2. O-O+ Qxe7#", "e4|e5|O-O+|Qxe7#"},
        {"12. ... Nf3 13 Bb5 .", "Nf3|Bb5"},
        {"1.e4 e5 {unclosed comment 2. Nf3", "e4|e5"},
        {"1.e4 (unclosed variation 2. Nf3", "e4"},
        {"1. e4 ) } e5", "e4|e5"},
        {"1. e4\r\ne5\t2. Nf3", "e4|e5|Nf3"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(words(c.text), c.expected) << c.text;
}

// Only the four exact result words pass, and near misses such as "0-0" and "1/2" do not.
TEST(PgnTokens, ResultWords) {
    for (const char* w : {"1-0", "0-1", "1/2-1/2", "*"})
        EXPECT_TRUE(isresulttoken(w)) << w;
    for (const char* w : {"1-", "1/2", "0-0", "**", " ", "", "e4"})
        EXPECT_FALSE(isresulttoken(w)) << w;
}
