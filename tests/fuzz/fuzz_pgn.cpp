// PGN into the book maker: any file of games is read without a fault, and the book written holds whole
// records of well-formed move words, the first one from the start position. Merging the same games
// into that book keeps its pairs and counts each of them twice.
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "board/tables.h"
#include "bookmaker/bookfile.h"
#include "bookmaker/bookmake.h"
#include "fuzzcommon.h"

namespace {
std::filesystem::path workdir;
U64 startkey = 0;

bool wellformed(tMove move) {
    const unsigned prom = PROMOTED(move);
    return (move >> 24) == 0 && FLAG(move) != 0xC000 && onboard(FROM(move)) && onboard(TO(move)) &&
           (prom == 0 || (prom >= pwN && prom <= pbQ)) && CAPTURED(move) <= pbK;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startup();
    // The maker works on files: a private folder in memory when there is one.
    const std::filesystem::path shm = "/dev/shm";
    std::error_code error;
    const auto base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    workdir = base / ("kestrum-fuzz-pgn-" + std::to_string(::getpid()));
    std::filesystem::create_directories(workdir);
    cBoard board;
    cMaterial material;
    cHistory history;
    setepdposition(startfen, board, material, history);
    startkey = board.key;
    std::atexit([] {
        std::error_code e;
        std::filesystem::remove_all(workdir, e);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string pgn = (workdir / "games.pgn").string(), book = (workdir / "book.bin").string();
    {
        std::ofstream out(pgn, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::error_code error;
    std::filesystem::remove(book, error);

    auto maker = std::make_unique<cBookmake>();
    maker->options.pgnfile = pgn;
    maker->options.outfile = book;
    maker->options.outfileset = 1;
    fuzz::check(maker->readpgn(), "the book maker reads the games and writes the book");

    std::vector<S_bookentry> records;
    const eBookread read = readbookrecords(book, records);
    if (read == eBookread::Missing) return 0; // no move was read
    fuzz::check(read == eBookread::Read &&
                    std::filesystem::file_size(book) == records.size() * BookRecordSize,
                "the book holds whole records");
    fuzz::check(!records.empty() && records[0].key == startkey,
                "the first record is from the start position");
    for (const S_bookentry& e : records)
        fuzz::check(wellformed(e.move) && e.count >= 0, "a book record is well formed");

    // The same games merged into that book: the same pairs in the same order, each seen twice as often.
    auto merger = std::make_unique<cBookmake>();
    merger->options.pgnfile = pgn;
    merger->options.existingfile = book;
    merger->options.existingset = 1;
    merger->options.append = 1;
    fuzz::check(merger->readpgn(), "the book maker merges the games into the book");
    std::vector<S_bookentry> merged;
    fuzz::check(readbookrecords(book, merged) == eBookread::Read && merged.size() == records.size(),
                "merging the same games adds no pair");
    for (std::size_t i = 0; i < merged.size(); ++i)
        fuzz::check(merged[i].key == records[i].key && merged[i].move == records[i].move &&
                        merged[i].count == 2 * records[i].count + 1,
                    "merging the same games counts each pair twice");
    return 0;
}
