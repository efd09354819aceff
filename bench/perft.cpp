// Times perft through the searcher's own perft, the code the xboard "perftfile" command runs for each
// position of its suite (every leaf move made, counted when legal and taken back; no hashing, no
// counting of the last ply without making its moves), and prints the leaf nodes, the time and the
// nodes per second; a wrong count fails the run.
#include <chrono>
#include <cstdio>
#include <memory>

#include "board/fen.h"
#include "engine/driver.h"
#include "search/searcher.h"

namespace {
struct Run {
    const char* name;
    const char* fen;
    unsigned depth;
    U64 expected;
};

const Run runs[] = {
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690},
};
} // namespace

int main() {
    init_startup_tables();
    auto searcher = std::make_unique<cSearcher>();
    cSearcher& s = *searcher;
    // The per-root-move lines and the timing lines of perftsingle are not part of this report.
    s.report = cReport::quiet();
    bool ok = true;
    for (const Run& r : runs) {
        if (!setepdposition(r.fen, s.board, s.material, s.history)) return 1;
        s.clock.setdepth(r.depth);
        const auto start = std::chrono::steady_clock::now();
        s.perftsingle();
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const U64 leaves = s.nodes;
        std::printf("perft %-15s depth %u: %llu nodes, %.3f s, %.2f M nodes/s%s\n", r.name, r.depth,
                    static_cast<unsigned long long>(leaves), secs, leaves / secs / 1e6,
                    leaves == r.expected ? "" : "  WRONG COUNT");
        ok = ok && leaves == r.expected;
    }
    return ok ? 0 : 1;
}
