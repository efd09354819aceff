// Times a plain perft (every leaf made and taken back, no hashing, no bulk counting) and prints the
// leaf nodes, the time and the nodes per second; a wrong count fails the run.
#include <chrono>
#include <cstdio>
#include <memory>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "engine/driver.h"

namespace {
struct Position {
    cBoard board;
    cMaterial material;
    cHistory history;
    cMovelist list;
};

U64 perft(Position& p, unsigned depth) {
    gen_all_moves(p.board, p.material, p.list, NullMove);
    const unsigned ply = p.board.ply;
    const unsigned count = p.list.movecount[ply];
    U64 leaves = 0;
    for (unsigned i = 0; i < count; ++i) {
        tMove m = p.list.moves[ply][i];
        if (!makemove(p.board, p.material, p.history, m)) leaves += depth > 1 ? perft(p, depth - 1) : 1;
        takemove(p.board, p.material, p.history);
    }
    return leaves;
}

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
    cMaterial::init_psqt();
    auto p = std::make_unique<Position>();
    bool ok = true;
    for (const Run& r : runs) {
        if (!setepdposition(r.fen, p->board, p->material, p->history)) return 1;
        p->board.ply = 0;
        const auto start = std::chrono::steady_clock::now();
        const U64 leaves = perft(*p, r.depth);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("perft %-15s depth %u: %llu nodes, %.3f s, %.2f M nodes/s%s\n", r.name, r.depth,
                    static_cast<unsigned long long>(leaves), secs, leaves / secs / 1e6,
                    leaves == r.expected ? "" : "  WRONG COUNT");
        ok = ok && leaves == r.expected;
    }
    return ok ? 0 : 1;
}
