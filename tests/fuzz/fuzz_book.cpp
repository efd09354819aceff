// Book file bytes into the book reader: any file loads, every probe answers without a fault, and the
// engine's book step (a probe before the search) plays only a legal move and leaves the position.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include <unistd.h>

#include "fuzzcommon.h"
#include "search/searcher.h"

namespace {
std::unique_ptr<cSearcher> searcher;
std::filesystem::path bookpath;
cMovelist movelist;

// Positions the book's keys are probed in (the key of each probe is set to a key from the book).
const char* const Positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "8/1P4k1/8/8/8/8/5p2/1K6 b - - 0 1",
};
constexpr std::size_t MaxProbedKeys = 16;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startup();
    searcher = std::make_unique<cSearcher>();
    searcher->noinput = true;
    // The probe's log lines go to a log that is already open: nothing reaches a file.
    logger.stream.open("/dev/null");
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const auto base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    bookpath = base / ("kestrum-fuzz-book-" + std::to_string(::getpid()) + ".bin");
    std::atexit([] {
        std::error_code e;
        std::filesystem::remove(bookpath, e);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(bookpath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    cSearcher& s = *searcher;
    cBookread& book = s.bookread;
    book.bookname = bookpath.string();
    book.setbookuse(true);
    book.init_book();
    fuzz::check(book.usebook && book.entries.size() == size / BookRecordSize, "the book loads whole records");

    std::set<U64> keys;
    for (std::size_t i = 0; i < book.entries.size() && keys.size() < MaxProbedKeys; ++i)
        keys.insert(book.entries[i].key);

    // The probe itself, with its log lines written: it picks one of the four most frequent moves.
    logger.on = true;
    for (U64 key : keys) {
        tMove move = NullMove;
        fuzz::check(book.bookmove(key, move), "a key of the book is found");
        std::vector<std::int32_t> counts;
        for (const S_bookentry& e : book.entries)
            if (e.key == key) counts.push_back(e.count);
        std::sort(counts.begin(), counts.end(), std::greater<>());
        const std::int32_t least = counts[std::min<std::size_t>(counts.size(), 4) - 1];
        bool among = false;
        for (const S_bookentry& e : book.entries)
            among |= e.key == key && e.move == move && e.count >= least;
        fuzz::check(among, "the probe picks one of the four most frequent moves");
    }
    // A key the book does not hold finds nothing and leaves the move as it was.
    constexpr U64 Absent = 0x5555555555555555ULL;
    bool held = false;
    for (const S_bookentry& e : book.entries)
        held |= e.key == Absent;
    tMove none = NullMove;
    if (!held) fuzz::check(!book.bookmove(Absent, none) && none == NullMove, "an absent key finds nothing");
    // The engine's book step, with the log on: its line for a skipped move prints the move word, which
    // may hold a damaged promotion code (the damaged.bin seed has one), and the program goes on.

    std::size_t n = 0;
    for (U64 key : keys) {
        const char* fen = Positions[n++ % std::size(Positions)];
        fuzz::check(setepdposition(fen, s.board, s.material, s.history), "book position", fen);
        s.board.key = key;
        const cBoard before = s.board;
        s.searchmode = SearchNormal;
        s.maxdepth = 0;
        s.bestmove = NullMove;
        s.iter_deep();
        s.board.ply = 0;
        fuzz::check(fuzz::sameboard(s.board, before), "the book step leaves the position", fen);
        if (s.bestmove != NullMove)
            fuzz::check(fuzz::islegalmove(s.board, s.material, s.history, movelist, s.bestmove),
                        "the book move played is legal", fen);
    }
    return 0;
}
