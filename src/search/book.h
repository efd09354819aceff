// The opening book: the book file's record and the reader that loads a book and picks a move from it.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "board/types.h"
#include "platform/clock.h"

// One book record, in memory and in the file: 24 bytes, little-endian, no header.
// count is how often the key and move were seen, minus one; reserved is written as zeros.
struct S_bookentry {
    U64 key;
    tMove move;
    std::int32_t count;
    unsigned char reserved[8];
};
static_assert(sizeof(S_bookentry) == 24, "a book record is 24 bytes");

constexpr std::size_t BookRecordSize = 24;

// A record from its 24 file bytes and back, whatever the machine's byte order.
S_bookentry decodebookentry(const unsigned char* bytes);
void encodebookentry(const S_bookentry& entry, unsigned char* bytes);

// Orders book entries by count, highest first.
bool comparecount(const S_bookentry& a, const S_bookentry& b);

class cBookread {
  public:
    std::string bookname;
    std::ifstream bookfile;
    bool usebook = false;
    std::vector<S_bookentry> entries;
    // The clock that seeds each probe's random choice; tests put a clock of their own here.
    std::int64_t (*now)() = clock_ms;

    void setbookuse(bool use) { usebook = use; }
    // Loads the whole file named by bookname into entries. A file that cannot be read (missing, a
    // directory, unreadable, 4 GiB or more) or held in memory is reported as not found and switches
    // book use off; the entries loaded before stay.
    void init_book();
    // A move the book holds for the key, chosen at random among the (at most) four most frequent;
    // false when the book has none. The move is not tested for legality.
    bool bookmove(U64 key, tMove& move);
};
