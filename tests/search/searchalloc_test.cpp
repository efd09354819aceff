// The tree search allocates nothing: every node works in the searcher's fixed arrays.
#include <gtest/gtest.h>

#include "alloccount.h"
#include "searchsetup.h"

namespace {
// Each position is searched through five iterations. The node count must pass 2000, so that a zero
// count cannot come from a search that barely ran.
TEST(SearchCost, NodesAllocateNothing) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "5rk1/5Npp/8/8/2Q5/8/8/6K1 w - - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    for (const char* fen : fens) {
        auto s = searcherat(fen, 5);
        s->clock.startsearchtimer(s->board.side, SearchNormal, false);
        s->resetdata();
        // Counting starts only after the searcher, its clock and its data are set up, so only
        // allocations made during the iterations count.
        alloccount::start();
        for (unsigned d = 1; d <= 5; ++d) {
            s->searchdepth = d;
            s->loopcleanup(s->presearch(d));
        }
        const int allocations = alloccount::stop();
        EXPECT_GT(s->nodes + s->qnodes, 2000u) << fen;
        EXPECT_EQ(allocations, 0) << fen;
    }
}
} // namespace
