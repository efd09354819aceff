/*
 * Tests the opening book reader: the 24-byte record with little-endian fields, the ordering by
 * count, the probe that picks a move for a position key, and the loading of book files with the
 * ways a load is refused. The fixture gives each test a scratch folder and a reader with book use
 * on. `writebook` encodes records with the same `encodebookentry` the reader pairs with
 * `decodebookentry`, `sparsefile` makes large files without writing their contents, and `load`
 * captures what `init_book` prints. Probe tests either load a file or fill `book.entries` directly
 * before calling `bookmove`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "alloccount.h"
#include "board/notation.h"
#include "board/tables.h"
#include "capture.h"
#include "search/book.h"

namespace fs = std::filesystem;

namespace {
constexpr U64 K = 0x463B96181691FC9Cull;
constexpr U64 OtherKey = 0x1234567890ABCDEFull;

// Packs the from-square in the low bits and the to-square shifted left by 7, with no promotion or
// other flags, so "e2e4" becomes fr2sq(4, 1) | fr2sq(4, 3) << 7.
tMove quiet(const char* text) {
    return fr2sq(text[0] - 'a', text[1] - '1') | fr2sq(text[2] - 'a', text[3] - '1') << 7;
}

// Value-initialised so every field that is not set here stays zero.
S_bookentry record(U64 key, const char* move, std::int32_t count) {
    S_bookentry e{};
    e.key = key;
    e.move = quiet(move);
    e.count = count;
    return e;
}

// A scratch folder of its own for each test, removed afterwards.
class Book : public ::testing::Test {
  protected:
    fs::path dir;
    cBookread book;

    void SetUp() override {
        // A random number in the folder name keeps tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("kestrum_book_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        // Failed loads turn `usebook` off, so each test starts with it on.
        book.setbookuse(true);
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Each record takes exactly 24 bytes, then `extrabytes` bytes of 0x7f follow as an incomplete
    // record, so two records plus 2 bytes make a 50-byte file.
    std::string writebook(const std::vector<S_bookentry>& records, std::size_t extrabytes = 0) {
        const fs::path path = dir / "book.bin";
        std::ofstream out(path, std::ios::binary);
        for (const S_bookentry& e : records) {
            unsigned char bytes[24];
            encodebookentry(e, bytes);
            out.write(reinterpret_cast<const char*>(bytes), 24);
        }
        out << std::string(extrabytes, '\x7f');
        return path.string();
    }

    // A sparse file of the given size: only its size is real. Empty when this file system has none.
    std::string sparsefile(const std::string& name, std::uintmax_t size) {
        const fs::path path = dir / name;
        // One byte is written so the file exists before it is resized; a resize error gives "",
        // which the callers turn into a skip.
        std::ofstream(path).put('x');
        std::error_code error;
        fs::resize_file(path, size, error);
        return error ? "" : path.string();
    }

    // Loads the named file and gives back what the load printed.
    std::string load(const std::string& name) {
        book.bookname = name;
        return captured([&] { book.init_book(); });
    }
};

// The three lines a successful load prints; the record count appears twice, once as found in the
// file and once as read in.
std::string loadedtext(std::uint64_t size, std::uint64_t records) {
    return "book file size " + std::to_string(size) + "\nnum book entries " + std::to_string(records) +
           "\nread in " + std::to_string(records) + " entries into internal store\n";
}
} // namespace

TEST(BookRecord, LittleEndianFieldsWhateverTheMachine) {
    // The key bytes are stored lowest first, so 01..88 reads as 0x8807060504030201, and the count
    // FE FF FF FF reads as -2.
    const unsigned char bytes[24] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88, 0x14, 0x1A, 0x00, 0x00,
                                     0xFE, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,    0,    0,    0,    0};
    const S_bookentry e = decodebookentry(bytes);
    EXPECT_EQ(e.key, 0x8807060504030201ull);
    EXPECT_EQ(e.move, quiet("e2e4"));
    EXPECT_EQ(e.count, -2);
    unsigned char back[24];
    // Filling with 0xAA first shows that encoding writes all 24 bytes, the zero tail included.
    std::fill(std::begin(back), std::end(back), 0xAA);
    encodebookentry(e, back);
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), std::begin(back)));
}

// The comparison is strict and signed: equal counts give false, and so does -1 against 0.
TEST(BookRecord, CountOrdersHighestFirst) {
    EXPECT_TRUE(comparecount(record(K, "e2e4", 5), record(K, "d2d4", 4)));
    EXPECT_FALSE(comparecount(record(K, "e2e4", 4), record(K, "d2d4", 4)));
    EXPECT_FALSE(comparecount(record(K, "e2e4", -1), record(K, "d2d4", 0)));
}

TEST_F(Book, ChoosesAmongTheFourMostFrequentMoves) {
    // For key K the fifth move b2b3 has the lowest count; a2a3 has the highest count but sits
    // under another key. Six records make the 144 bytes checked below.
    const std::string name =
        writebook({record(K, "b2b3", 0), record(OtherKey, "a2a3", 9), record(K, "e2e4", 5),
                   record(K, "d2d4", 4), record(K, "c2c4", 3), record(K, "g1f3", 2)});
    EXPECT_EQ(load(name), loadedtext(144, 6));
    ASSERT_TRUE(book.usebook);
    const std::set<tMove> topfour = {quiet("e2e4"), quiet("d2d4"), quiet("c2c4"), quiet("g1f3")};
    // Each probe seeded from a different clock reading: every one of the four comes up, the fifth never.
    static std::int64_t reading = 0;
    book.now = [] { return ++reading; };
    std::set<tMove> chosen;
    for (int i = 0; i < 400; ++i) {
        tMove move = NullMove;
        ASSERT_TRUE(book.bookmove(K, move));
        ASSERT_TRUE(topfour.count(move)) << printmove(move);
        chosen.insert(move);
    }
    EXPECT_EQ(chosen, topfour);
}

TEST_F(Book, ProbeLogsTheCandidatesInCountOrder) {
    // A repeated key-move pair counts as two candidates.
    book.entries = {record(K, "e2e4", 0), record(K, "d2d4", 7), record(K, "e2e4", 0)};
    LogCapture log;
    tMove move = NullMove;
    ASSERT_TRUE(book.bookmove(K, move));
    // The highest count is logged first, and the two count-0 records both stay in the list.
    EXPECT_EQ(log.take(), " found 3 book moves\n\n book moves : d2d4 count 7\n"
                          "\n book moves : e2e4 count 0\n\n book moves : e2e4 count 0\n");
}

TEST_F(Book, SingleCandidateIsAlwaysPlayed) {
    book.entries = {record(OtherKey, "e2e4", 3), record(K, "g1f3", 0)};
    for (int i = 0; i < 20; ++i) {
        tMove move = NullMove;
        ASSERT_TRUE(book.bookmove(K, move));
        EXPECT_EQ(move, quiet("g1f3"));
    }
}

TEST_F(Book, KeyNotInTheBookLeavesTheMoveAlone) {
    book.entries = {record(K, "e2e4", 3)};
    // A non-null starting value shows that a missed key in a non-empty book leaves the move
    // untouched, while an empty book sets it to NullMove.
    tMove move = 0x1234;
    EXPECT_FALSE(book.bookmove(OtherKey, move));
    EXPECT_EQ(move, 0x1234u);
    // An empty book says so in the log and clears the move.
    book.entries.clear();
    LogCapture log;
    EXPECT_FALSE(book.bookmove(K, move));
    EXPECT_EQ(move, NullMove);
    EXPECT_EQ(log.take(), " no book move found\n");
}

TEST_F(Book, DamagedMoveWordIsLoggedRawAndReturnedUnchanged) {
    // Bits from 20 up lie beyond the two squares, so the log prints the raw word in hex instead of
    // move text.
    const tMove damaged = quiet("e7e8") | 0xF << 20;
    book.entries = {S_bookentry{K, damaged, 0, {}}};
    LogCapture log;
    tMove move = NullMove;
    ASSERT_TRUE(book.bookmove(K, move));
    EXPECT_EQ(move, damaged);
    EXPECT_EQ(log.take(), " found 1 book moves\n\n book moves : 0xf03a64 count 0\n");
}

TEST_F(Book, IncompleteLastRecordIsIgnored) {
    // Two records plus 2 stray bytes give 50 bytes, of which only the 2 whole records are read.
    const std::string name = writebook({record(K, "e2e4", 5), record(OtherKey, "d7d5", -1)}, 2);
    ASSERT_EQ(fs::file_size(name), 50u);
    EXPECT_EQ(load(name), loadedtext(50, 2));
    EXPECT_TRUE(book.usebook);
    ASSERT_EQ(book.entries.size(), 2u);
    EXPECT_EQ(book.entries[1].key, OtherKey);
    EXPECT_EQ(book.entries[1].move, quiet("d7d5"));
    EXPECT_EQ(book.entries[1].count, -1);
}

TEST_F(Book, EmptyFileIsAnEmptyBook) {
    // The entries set beforehand show that loading an empty file clears them.
    book.entries = {record(K, "e2e4", 0)};
    EXPECT_EQ(load(writebook({})), loadedtext(0, 0));
    EXPECT_TRUE(book.usebook);
    EXPECT_TRUE(book.entries.empty());
    tMove move = 0;
    EXPECT_FALSE(book.bookmove(K, move));
    EXPECT_EQ(move, NullMove);
}

TEST_F(Book, LoadingAgainReplacesTheEntries) {
    load(writebook({record(K, "e2e4", 0), record(K, "d2d4", 0), record(K, "c2c4", 0)}));
    ASSERT_EQ(book.entries.size(), 3u);
    const std::string name = writebook({record(OtherKey, "g1f3", 1)});
    EXPECT_EQ(load(name), loadedtext(24, 1));
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(book.entries[0].key, OtherKey);
}

TEST_F(Book, PathsThatAreNoReadableBookAreNotFound) {
    const fs::path sub = dir / "folder";
    fs::create_directories(sub);
    // A missing file, an empty name, a folder and a path ending in a slash each print and log the
    // same not-found line.
    const std::string cases[] = {(dir / "missing.bin").string(), "", sub.string(), dir.string() + "/"};
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        book.setbookuse(true);
        book.entries = {record(K, "e2e4", 0)};
        LogCapture log;
        const std::string expected = "book file [" + name + "] was not found\n";
        EXPECT_EQ(load(name), expected);
        EXPECT_EQ(log.take(), expected);
        EXPECT_FALSE(book.usebook);
        EXPECT_FALSE(book.bookfile.is_open());
    }
}

TEST_F(Book, FileOfFourGibibytesOrMoreIsNotFound) {
    // A sparse file: its size is all that is read before it is refused.
    const std::string big = sparsefile("huge.bin", std::uintmax_t{1} << 32);
    if (big.empty()) GTEST_SKIP() << "no sparse file here";
    EXPECT_EQ(load(big), "book file [" + big + "] was not found\n");
    EXPECT_FALSE(book.usebook);
    EXPECT_TRUE(book.entries.empty());
}

TEST_F(Book, BookTheBuildCannotHoldIsNotFound) {
    // 1000 records of 24 bytes make the 24,000-byte file.
    std::vector<S_bookentry> thousand(1000, record(K, "e2e4", 0));
    const std::string small = writebook(thousand);
    // A sparse file: nothing is read before the room for its records is refused.
    const std::string sparse = sparsefile("sparse.bin", std::uintmax_t{3} << 30);
    if (sparse.empty()) GTEST_SKIP() << "no sparse file here";
    const struct {
        std::string name;
        std::size_t memory; // the largest allocation that can be had
    } cases[] = {
        {small, 16000},     // 24,000 bytes of records
        {sparse, 1u << 30}, // 3 GiB of records
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        book.setbookuse(true);
        book.entries = {record(OtherKey, "d2d4", 1)};
        LogCapture log;
        std::string printed;
        {
            // The limit holds only within this block, so only the load runs short of memory; the
            // entries set before it must survive the refusal.
            alloccount::cLimit limit(c.memory);
            printed = load(c.name);
        }
        const std::string expected = "book file [" + c.name + "] was not found\n";
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(log.take(), expected);
        EXPECT_FALSE(book.usebook);
        EXPECT_FALSE(book.bookfile.is_open());
        ASSERT_EQ(book.entries.size(), 1u);
        EXPECT_EQ(book.entries[0].key, OtherKey);
    }
    // With the memory to hold it the same book loads.
    book.setbookuse(true);
    // Once the limit has gone, the same file loads all 1000 records.
    EXPECT_EQ(load(small), loadedtext(24000, 1000));
    EXPECT_EQ(book.entries.size(), 1000u);
}

TEST_F(Book, MoreRecordsThanTheAddressSpaceHoldsIsNotFound) {
    // 3 GiB of records: more than a 32-bit build can address, so it is refused before any allocation.
    const std::uint64_t size = std::uint64_t{3} << 30;
    // On builds whose vector can hold that many records the case cannot arise, so the test is
    // skipped.
    if (size / BookRecordSize <= book.entries.max_size()) GTEST_SKIP() << "this build can address the book";
    const std::string big = sparsefile("big.bin", size);
    if (big.empty()) GTEST_SKIP() << "no sparse file here";
    EXPECT_EQ(load(big), "book file [" + big + "] was not found\n");
    EXPECT_FALSE(book.usebook);
    EXPECT_TRUE(book.entries.empty());
}
