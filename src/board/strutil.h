// Small text and number helpers used by the protocol loops, the file readers and the FEN reader.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// a / b * 100 in double precision; 0 when a or b is 0.
double percent(int a, int b);
// Double form for totals beyond the 32-bit range.
double percent(double a, double b);

bool findsubstr(std::string needle, std::string haystack, int& index);
bool findsubstrend(std::string needle, std::string haystack, int& index);
void stringsplitter(std::string text, char separator, std::vector<std::string>& out);

// Decimal number after dropping n leading characters: blanks skipped, optional sign, digits.
// 0 when there is no number or it does not fit the result type.
int strtoint(std::string text, int n);
// Unsigned form; a negative number gives 0.
unsigned strtouint(std::string text, int n);
std::int64_t strtoint64(const std::string& text, std::size_t n);
std::uint64_t strtouint64(const std::string& text, std::size_t n);

// Drops one carriage return at the end of a line of outside text.
void stripcr(std::string& line);
// Drops trailing carriage returns, blanks and tabs.
void striptrailing(std::string& line);
