// The evaluation allocates nothing and writes nothing while logging is off.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "alloccount.h"
#include "capture.h"
#include "eval/eval.h"
#include "position.h"

namespace {
TEST(EvalCost, NoAllocationAndNoOutputWithLoggingOff) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    for (const char* fen : fens) {
        Position p(fen);
        cEval e;
        e.init_opt();
        cPawntable& table = sharedpawntable();
        // Constructed before the count starts, so whatever the capture itself sets up is not
        // counted.
        StdoutCapture out;
        alloccount::start();
        // After the first call the shared pawn table already holds this structure, so the
        // probe-hit path is counted as well as any store.
        for (int i = 0; i < 3; ++i) {
            e.eval(p.board, p.material, table);
            e.lazyeval(p.board, p.material);
        }
        e.logeval(p.board, p.material, table);
        // With logging off, logeval and the table statistics must still neither allocate nor
        // print.
        table.says_stats();
        const int allocations = alloccount::stop();
        EXPECT_EQ(allocations, 0) << fen;
        EXPECT_EQ(out.text(), "") << fen;
    }
}
} // namespace
