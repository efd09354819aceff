// Standard input of the engine: read from descriptor 0 into one buffer of our own, so that the
// readiness test sees everything that waits, whether in the buffer or still in the descriptor.
// Every read of standard input in the program goes through these functions; none of them leaves the
// input in a failed state: after any call, later calls read on until the true end of input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Reads up to and including the next line feed, which is consumed; `line` gets the text without it
// (a carriage return before it is kept). A line longer than maxlen is returned in pieces of maxlen
// characters, the rest staying for the next call. A last line without line feed is returned as a line.
// False only at the end of input with nothing read (then `line` is empty). Blocks until a line ends.
bool stdin_readline(std::string& line, std::size_t maxlen);

// Skips blanks, tabs and line ends, then reads one whitespace-separated word; the whitespace after it
// stays unread. A word longer than maxlen is consumed whole and kept truncated to maxlen characters.
// False at the end of input before a word.
bool stdin_readword(std::string& word, std::size_t maxlen);

// Skips blanks and tabs (not line ends), then reads decimal digits; a value beyond the 64-bit range
// saturates. False when no digit stands there (value 0). The rest of the line stays unread.
bool stdin_readuint(std::uint64_t& value);

// True when a read has met the end of input and nothing is left in the buffer.
bool stdin_eof();

// Non-zero when input is waiting: our buffer holds data, or the descriptor is readable (the end of
// input counts as waiting, so the next read returns at once). Never blocks.
int bioskey();

// Forgets buffered input and the end-of-input mark; for when descriptor 0 is replaced.
void stdin_reset();
