#include "search/book.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <random>
#include <stdexcept>

#include "board/log.h"
#include "board/notation.h"

namespace {
// Book files are bounded below 4 GiB.
constexpr std::uint64_t LargestBook = 0xFFFFFFFFull;
// Records read from the file at a time.
constexpr std::size_t ChunkRecords = 4096;

std::uint64_t getle(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

void putle(std::uint64_t value, unsigned char* bytes, int count) {
    for (int i = 0; i < count; ++i, value >>= 8)
        bytes[i] = static_cast<unsigned char>(value & 0xFF);
}

// The move in coordinate form; a word whose promotion field holds no promotion piece is shown raw,
// since a damaged book must not end the program through the move printer.
std::string logmove(tMove move) {
    const unsigned promoted = PROMOTED(move);
    if (promoted == 0 || (promoted >= pwN && promoted <= pbQ)) return printmove(move);
    char raw[16];
    std::snprintf(raw, sizeof raw, "0x%x", move);
    return raw;
}

// Reserves the records and the read buffer; false, without an exception, when the build cannot.
bool makeroom(std::vector<S_bookentry>& records, std::uint64_t count, std::vector<unsigned char>& chunk) {
    if (count > records.max_size()) return false;
    try {
        records.reserve(static_cast<std::size_t>(count));
        chunk.resize(ChunkRecords * BookRecordSize);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}
} // namespace

S_bookentry decodebookentry(const unsigned char* bytes) {
    S_bookentry entry{};
    entry.key = getle(bytes, 8);
    entry.move = static_cast<tMove>(getle(bytes + 8, 4));
    entry.count = static_cast<std::int32_t>(static_cast<std::uint32_t>(getle(bytes + 12, 4)));
    std::copy(bytes + 16, bytes + 24, entry.reserved);
    return entry;
}

void encodebookentry(const S_bookentry& entry, unsigned char* bytes) {
    putle(entry.key, bytes, 8);
    putle(entry.move, bytes + 8, 4);
    putle(static_cast<std::uint32_t>(entry.count), bytes + 12, 4);
    std::fill(bytes + 16, bytes + 24, 0);
}

bool comparecount(const S_bookentry& a, const S_bookentry& b) { return a.count > b.count; }

void cBookread::init_book() {
    std::error_code error;
    // Only a regular file is opened: a directory or a pipe would fail or block.
    const bool regular = std::filesystem::is_regular_file(bookname, error);
    if (bookfile.is_open()) bookfile.close();
    if (regular) bookfile.open(bookname, std::ios::binary | std::ios::ate);
    const std::streamoff end = bookfile.is_open() ? std::streamoff(bookfile.tellg()) : -1;
    const std::uint64_t size = end < 0 ? 0 : static_cast<std::uint64_t>(end);
    const std::uint64_t records = size / BookRecordSize;
    // Room for every record is had before anything is read: a book this build cannot hold (more
    // records than its address space allows, or memory that cannot be had) is a book not found.
    std::vector<S_bookentry> loaded;
    std::vector<unsigned char> chunk;
    if (end < 0 || size > LargestBook || !makeroom(loaded, records, chunk)) {
        if (bookfile.is_open()) bookfile.close();
        logonly("book file [", bookname, "] was not found\n", flushed);
        std::cout << "book file [" << bookname
                  << (guioutput ? "] could not be opened\n" : "] was not found\n") << std::flush;
        usebook = false;
        return;
    }
    sayandlog("book file size ", size, "\n", flushed);
    sayandlog("num book entries ", records, "\n", flushed);

    bookfile.seekg(0);
    while (loaded.size() < records && bookfile) {
        const std::uint64_t want = std::min<std::uint64_t>(ChunkRecords, records - loaded.size());
        bookfile.read(reinterpret_cast<char*>(chunk.data()),
                      static_cast<std::streamsize>(want * BookRecordSize));
        const std::size_t got = static_cast<std::size_t>(bookfile.gcount()) / BookRecordSize;
        for (std::size_t i = 0; i < got; ++i)
            loaded.push_back(decodebookentry(&chunk[i * BookRecordSize]));
        if (got < want) break;
    }
    entries.swap(loaded);
    sayandlog("read in ", entries.size(), " entries into internal store\n", flushed);
    bookfile.close();
    logonly(flushed);
}

bool cBookread::bookmove(U64 key, tMove& move) {
    if (entries.empty()) {
        move = NullMove;
        logonly(" no book move found\n");
        return false;
    }
    std::vector<S_bookentry> matches;
    for (const S_bookentry& entry : entries)
        if (entry.key == key) matches.push_back(entry);
    if (matches.empty()) return false;

    logonly(" found ", matches.size(), " book moves\n");
    std::sort(matches.begin(), matches.end(), comparecount);
    logwith([&](std::ostream& log) {
        for (const S_bookentry& entry : matches)
            log << "\n book moves : " << logmove(entry.move) << " count " << entry.count << "\n";
    });

    std::mt19937 generator(static_cast<std::uint32_t>(now()));
    const std::uint32_t r = generator();
    move = matches[r % std::min<std::size_t>(matches.size(), 4)].move;
    return true;
}
