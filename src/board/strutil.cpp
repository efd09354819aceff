/*
 * Converts and searches text: percentages that give 0 instead of dividing by zero, substring
 * positions as an int index (-1 when absent), splitting on one character, and four decimal
 * readers. Those readers share readnumber, which skips leading blanks, takes one optional sign and
 * the digits, and refuses when there is no digit or the magnitude overflows 64 bits. Each reader
 * then checks the magnitude against its own type's range and returns 0 on any refusal, so 0 is
 * also the answer for bad text.
 */
#include "board/strutil.h"

#include <limits>

double percent(int a, int b) {
    if (a == 0 || b == 0) return 0.0;
    // a is converted before dividing, so percent(1, 4) gives 25.0 rather than an integer 0.
    return static_cast<double>(a) / b * 100.0;
}

double percent(double a, double b) {
    if (a == 0 || b == 0) return 0.0;
    return a / b * 100.0;
}

bool findsubstr(std::string needle, std::string haystack, int& index) {
    auto pos = haystack.find(needle);
    if (pos == std::string::npos) {
        index = -1;
        return false;
    }
    index = static_cast<int>(pos);
    return true;
}

bool findsubstrend(std::string needle, std::string haystack, int& index) {
    auto pos = haystack.find(needle);
    if (pos == std::string::npos) {
        index = -1;
        return false;
    }
    // The index is one past the match: "ab" in "xxabc" starts at 2 and gives 4.
    index = static_cast<int>(pos + needle.size());
    return true;
}

// Appends to out without clearing it; empty text gives one empty piece, and "a,,b," gives "a", "",
// "b", "".
void stringsplitter(std::string text, char separator, std::vector<std::string>& out) {
    std::size_t start = 0;
    for (;;) {
        auto pos = text.find(separator, start);
        if (pos == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

namespace {
// The same six characters as the C locale's whitespace, tested without std::isspace.
bool isblank_c(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads an optional sign and digits; false when there is no digit or the magnitude overflows 64 bits.
bool readnumber(const std::string& text, std::size_t n, bool& negative, std::uint64_t& magnitude) {
    std::size_t i = n;
    while (i < text.size() && isblank_c(text[i])) ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A sign must be followed at once by a digit, so "- 5" is refused; anything after the digits
    // is ignored, so "12abc" reads 12.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        unsigned d = static_cast<unsigned>(text[i] - '0');
        // magnitude * 10 + d fits exactly when magnitude <= (max - d) / 10, tested before
        // multiplying so nothing wraps.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    return true;
}
} // namespace

std::int64_t strtoint64(const std::string& text, std::size_t n) {
    bool negative;
    std::uint64_t m;
    if (!readnumber(text, n, negative, m)) return 0;
    if (negative) {
        // One more than the int64_t maximum is allowed so that -9223372036854775808 reads; 0 - m
        // wraps modulo 2^64 and the conversion gives -m.
        if (m > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) return 0;
        return static_cast<std::int64_t>(0 - m);
    }
    if (m > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return 0;
    return static_cast<std::int64_t>(m);
}

std::uint64_t strtouint64(const std::string& text, std::size_t n) {
    bool negative;
    std::uint64_t m;
    if (!readnumber(text, n, negative, m)) return 0;
    if (negative) return 0;
    return m;
}

int strtoint(std::string text, int n) {
    // A negative n skips nothing.
    std::size_t skip = n < 0 ? 0 : static_cast<std::size_t>(n);
    bool negative;
    std::uint64_t m;
    if (!readnumber(text, skip, negative, m)) return 0;
    if (negative) {
        // 2147483648 is allowed for INT_MIN; it is negated in 64 bits so the negation cannot
        // overflow int.
        if (m > 2147483648ULL) return 0;
        return static_cast<int>(-static_cast<std::int64_t>(m));
    }
    if (m > 2147483647ULL) return 0;
    return static_cast<int>(m);
}

unsigned strtouint(std::string text, int n) {
    std::size_t skip = n < 0 ? 0 : static_cast<std::size_t>(n);
    bool negative;
    std::uint64_t m;
    if (!readnumber(text, skip, negative, m)) return 0;
    if (negative || m > 4294967295ULL) return 0;
    return static_cast<unsigned>(m);
}

void stripcr(std::string& line) {
    // Only one: "a\r\r" keeps "a\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

// Leading blanks and other characters such as '\n' are kept: "move \t\r" becomes "move".
void striptrailing(std::string& line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
}
