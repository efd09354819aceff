// Initialisation file lines: any lines are applied to a searcher without a fault, and the evaluation
// then still gives scores inside the static bounds and a short search still finds a move. Each input starts
// from the built-in values.
#include <memory>
#include <sstream>

#include "eval/eval.h"
#include "fuzzcommon.h"
#include "search/searcher.h"

namespace {
std::unique_ptr<cSearcher> searcher;
// The built-in values as initialisation lines (all but the table size, whose rebuild costs a fill).
std::vector<std::string> defaults;

const char* const Positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/1Q3PPP/6K1 b - - 0 1",
};
const char* const SearchPosition = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
constexpr unsigned SearchDepth = 3;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startup();
    searcher = std::make_unique<cSearcher>();
    searcher->noinput = true;
    // A "tablehash " line takes its whole path up to the allocation, which is refused: the table in
    // place is kept and cleared, and only a small part of it is in use, so that no input pays for
    // allocating or clearing megabytes.
    searcher->hashtable.alloclimit = 0;
    searcher->hashtable.elements = 4096;
    // "log on" writes to a log that is already open: nothing reaches a file.
    logger.stream.open("/dev/null");
    std::ostringstream shown;
    std::streambuf* silent = std::cout.rdbuf(shown.rdbuf());
    searcher->showinivals();
    std::cout.rdbuf(silent);
    std::istringstream in(shown.str());
    for (std::string line; std::getline(in, line);)
        if (line.find(' ') != std::string::npos && line.rfind("tablehash ", 0) != 0) defaults.push_back(line);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cSearcher& s = *searcher;
    logger.on = false;
    s.bookread.setbookuse(false);
    s.bookread.bookname.clear();
    s.processini(defaults);

    s.processini(fuzz::lines(fuzz::text(data, size)));
    logger.on = false;
    for (const char* fen : Positions) {
        fuzz::check(setepdposition(fen, s.board, s.material, s.history), "evaluation position", fen);
        const int score = s.evaluator.eval(s.board, s.material, s.pawntable);
        fuzz::check(score >= -MaxStaticScore && score <= MaxStaticScore, "static score in bounds", fen);
    }
    // A short search with the switches and numbers read, on a small endgame.
    fuzz::check(setepdposition(SearchPosition, s.board, s.material, s.history), "search position");
    s.clock.resettimeparam(cW);
    s.clock.resettimeparam(cB);
    s.clock.setdepth(SearchDepth);
    s.clock.fixeddepth = true;
    s.clock.fixedtime = false;
    s.searchmode = SearchNormal;
    s.compute();
    fuzz::check(s.bestmove != NullMove, "the search finds a move", SearchPosition);
    return 0;
}
