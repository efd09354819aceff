// Search speed: fixed-depth searches from a fixed set of middlegame positions, each from a fresh
// table, with the thinking output discarded. Prints total nodes (alpha-beta plus quiescence), time
// and nodes per second.
#include <iostream>
#include <memory>

#include "board/fen.h"
#include "engine/driver.h"
#include "platform/clock.h"
#include "search/searcher.h"

namespace {
// One benchmark search: a FEN and the depth passed to searchtodepth.
struct BenchPosition {
    const char* fen;
    unsigned depth;
};

const BenchPosition positions[] = {
    {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 7},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 6},
    {"r2q1rk1/pp2bppp/2n1pn2/2pp4/3P1B2/2P1PN2/PP1NBPPP/R2Q1RK1 w - - 0 9", 7},
    {"2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11", 7},
    {"r1bq1rk1/pp3ppp/2nbpn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQ - 0 8", 7},
    {"rn1qkb1r/pp2pppp/2p2n2/5b2/P1pP4/2N2N2/1P2PPPP/R1BQKB1R w KQkq - 0 6", 7},
    {"r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 13", 6},
};
} // namespace

int main() {
    init_startup_tables();
    auto searcher = std::make_unique<cSearcher>();
    cSearcher& s = *searcher;
    s.noinput = true;
    s.report = cReport::quiet();

    // Totals run over all positions, so the final rate weights each position by its time.
    U64 total = 0;
    std::int64_t elapsed = 0;
    for (const auto& p : positions) {
        // A FEN that fails to parse ends the run with status 1, before the totals line is printed.
        if (!setepdposition(p.fen, s.board, s.material, s.history)) return 1;
        // Both tables are emptied before each search, so a position's count does not depend on the
        // positions searched before it.
        s.hashtable.reset_tables();
        s.pawntable.reset_tables();
        s.clock.searchtodepth(p.depth);

        // Only compute is timed; parsing and the table resets stay outside the measurement.
        const std::int64_t start = clock_ms();
        s.compute();
        const std::int64_t took = clock_ms() - start;

        const U64 n = s.nodes + s.qnodes;
        total += n;
        elapsed += took;
        std::cout << "depth " << p.depth << " nodes " << n << " time " << took << " ms  " << p.fen << "\n";
    }
    // The rate comes from milliseconds: 5,000,000 nodes in 2,000 ms give 2,500,000 per second, and
    // zero elapsed time prints 0 instead of dividing by zero.
    const double nps = elapsed > 0 ? static_cast<double>(total) * 1000.0 / static_cast<double>(elapsed) : 0.0;
    std::cout << "search: total nodes " << total << " time " << elapsed << " ms nodes per second "
              << static_cast<U64>(nps) << "\n";
    return 0;
}
