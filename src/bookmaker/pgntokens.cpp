/*
 * Tokenises PGN movetext with one read position, pos, over a string_view. next passes over blanks,
 * stray closing brackets, comments, variations and $ glyphs, then cuts a word at the next break
 * character. From that word it strips any move number and trailing '!' or '?' marks. The skip
 * helpers move the same pos past what they skip, so next carries on right after it.
 */
#include "bookmaker/pgntokens.h"

namespace {
bool isspace_c(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isdigit_c(char c) { return c >= '0' && c <= '9'; }
// Characters that end a word and start something else.
bool isbreak(char c) {
    return isspace_c(c) || c == '{' || c == '}' || c == '(' || c == ')' || c == ';' || c == '$';
}
} // namespace

bool isresulttoken(std::string_view word) {
    return word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*";
}

void cPgntokens::skipcomment() {
    const std::size_t end = text.find('}', pos);
    // An unclosed comment runs to the end of the text.
    pos = end == std::string_view::npos ? text.size() : end + 1;
}

void cPgntokens::skiprestofline() {
    const std::size_t end = text.find('\n', pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
}

void cPgntokens::skipvariation() {
    // Depth starts at 1 because next has already consumed the opening '('. Comments inside are
    // skipped whole, so a ')' within them closes nothing.
    unsigned depth = 1;
    while (pos < text.size() && depth > 0) {
        const char c = text[pos++];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == '{')
            skipcomment();
        else if (c == ';')
            skiprestofline();
    }
}

bool cPgntokens::next(std::string& token) {
    while (pos < text.size()) {
        const char c = text[pos];
        if (isspace_c(c) || c == ')' || c == '}') {
            ++pos; // a stray closing bracket is passed over too
            continue;
        }
        ++pos;
        if (c == '{') {
            skipcomment();
            continue;
        }
        if (c == ';') {
            skiprestofline();
            continue;
        }
        if (c == '(') {
            skipvariation();
            continue;
        }
        if (c == '$') {
            while (pos < text.size() && isdigit_c(text[pos]))
                ++pos;
            continue;
        }
        // The word starts one back, since pos has already moved past c.
        std::size_t start = pos - 1;
        while (pos < text.size() && !isbreak(text[pos]))
            ++pos;
        std::string_view word = text.substr(start, pos - start);

        // A move number, with or without its dots, and possibly glued to the move ("1.e4", "3...Nf6").
        std::size_t digits = 0;
        while (digits < word.size() && isdigit_c(word[digits]))
            ++digits;
        std::size_t dots = digits;
        while (dots < word.size() && word[dots] == '.')
            ++dots;
        // "12." has digits 2 and dots 3, so it is stripped to nothing and skipped. "1.e4" becomes
        // "e4", and "3...Nf6" becomes "Nf6". "0-1" is kept whole: its one dot-free digit is not
        // the whole word, and no dot follows it.
        if (digits == word.size() || dots > digits) word.remove_prefix(dots);
        while (!word.empty() && (word.back() == '!' || word.back() == '?'))
            word.remove_suffix(1);
        // A word made only of marks, such as "!!", yields no token.
        if (word.empty()) continue;
        token.assign(word);
        return true;
    }
    return false;
}
