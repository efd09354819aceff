#include <gtest/gtest.h>

#include <iostream>

#include "capture.h"
#include "eval/eval.h"
#include "position.h"

namespace {
// Pawn rows with the default weights: doubled 24/32, isolated 32/48, open-file extra 32/16,
// passed 16/64 per rank gained.
struct sPawnCase {
    const char* what;
    const char* fen;
    int wope, wend, bope, bend;
};

const sPawnCase pawncases[] = {
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0, 0, 0},
    // A lone pawn is isolated on an open file (-64/-64) and passed.
    {"white passer rank 2", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", -64 + 16, -64 + 64, 0, 0},
    {"white passer rank 4", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", -64 + 48, -64 + 192, 0, 0},
    {"white passer rank 6", "4k3/8/4P3/8/8/8/8/4K3 w - - 0 1", -64 + 80, -64 + 320, 0, 0},
    {"black passer rank 7", "4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", 0, 0, -64 + 16, -64 + 64},
    {"black passer rank 5", "4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", 0, 0, -64 + 48, -64 + 192},
    {"black passer rank 3", "4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", 0, 0, -64 + 80, -64 + 320},
    // Seventh (second) rank pawns are passed whatever stands beside them; the pawns beside are
    // isolated passers one rank out.
    {"white seventh rank", "4k3/3pPp2/8/8/8/8/8/4K3 w - - 0 1", -64 + 96, -64 + 384, 2 * (-64 + 16),
     2 * (-64 + 64)},
    {"black second rank", "4k3/8/8/8/8/8/3PpP2/4K3 w - - 0 1", 2 * (-64 + 16), 2 * (-64 + 64), -64 + 96,
     -64 + 384},
    // A pawn on a neighbouring file in front stops a passer.
    {"stopped from the side", "4k3/3p4/4P3/8/8/8/8/4K3 w - - 0 1", -64, -64, -64, -64},
    {"isolated, file closed", "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", -32, -48, -32, -48},
    {"connected and blocked", "4k3/3pp3/8/8/8/8/3PP3/4K3 w - - 0 1", 0, 0, 0, 0},
    // e2 is doubled and isolated behind e3; e3 is isolated on an open file; d7 stops both.
    {"white doubled", "4k3/3p4/8/8/8/4P3/4P3/4K3 w - - 0 1", -24 - 32 - 64, -32 - 48 - 64, -64, -64},
    {"white tripled", "4k3/3p4/8/8/4P3/4P3/4P3/4K3 w - - 0 1", 2 * (-24 - 32) - 64, 2 * (-32 - 48) - 64, -64,
     -64},
    {"black doubled", "4k3/4p3/4p3/8/8/8/3P4/4K3 w - - 0 1", -64, -64, -24 - 32 - 64, -32 - 48 - 64},
    // Doubled, isolated and passed at once: e2 -24-32+16 / -32-48+64, e3 -64+32 / -64+128.
    {"doubled passers", "4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1", -72, 48, 0, 0},
};

TEST(PawnStructure, TermsWithDefaultWeights) {
    for (const auto& c : pawncases) {
        Position p(c.fen);
        cPawntable& table = sharedpawntable();
        cEval e;
        e.reset_all_arrays();
        e.score_pawn(p.board, p.material, table);
        EXPECT_EQ(e.pawns[cW][OPE], c.wope) << c.what;
        EXPECT_EQ(e.pawns[cW][END], c.wend) << c.what;
        EXPECT_EQ(e.pawns[cB][OPE], c.bope) << c.what;
        EXPECT_EQ(e.pawns[cB][END], c.bend) << c.what;
    }
}

TEST(PawnStructure, DependsOnlyOnThePawns) {
    Position a("r3k3/3p4/8/8/8/4P3/4P3/4K2R w - - 0 1");
    Position b("4k3/3p4/8/2q5/8/4P3/4P3/1N2K3 b - - 0 1");
    cPawntable ta, tb; // fresh tables, so both structures are scored, not looked up
    cEval ea, eb;
    ea.reset_all_arrays();
    eb.reset_all_arrays();
    ea.score_pawn(a.board, a.material, ta);
    eb.score_pawn(b.board, b.material, tb);
    EXPECT_EQ(ta.hits + tb.hits, 0u);
    for (unsigned c : {cW, cB})
        for (int ph : {OPE, END})
            EXPECT_EQ(ea.pawns[c][ph], eb.pawns[c][ph]);
}

TEST(PawnTable, StartsEmptyWithTheSpareEntriesAside) {
    cPawntable t;
    EXPECT_EQ(t.elements, 4u * 1000000u / 24u - 2u);
    EXPECT_EQ(t.writes, 0u);
    EXPECT_EQ(t.probes, 0u);
    EXPECT_EQ(t.hits, 0u);
    for (unsigned i : {0u, t.elements / 2, t.elements - 1}) {
        EXPECT_EQ(t.table[i].pawnkey, 0u);
        EXPECT_EQ(t.table[i].pawns[cW][OPE], -32768);
        EXPECT_EQ(t.table[i].pawns[cB][END], -32768);
    }
}

TEST(PawnTable, SecondEvaluationOfAStructureHits) {
    cPawntable t;
    cEval e;
    e.init_opt();
    Position p("4k3/3p4/8/8/8/4P3/4P3/4K3 w - - 0 1");
    const int first = e.eval(p.board, p.material, t);
    EXPECT_EQ(t.probes, 1u);
    EXPECT_EQ(t.hits, 0u);
    EXPECT_EQ(t.writes, 1u);
    const int second = e.eval(p.board, p.material, t);
    EXPECT_EQ(second, first);
    EXPECT_EQ(e.pawns[cW][OPE], -120);
    EXPECT_EQ(t.probes, 2u);
    EXPECT_EQ(t.hits, 1u);
    EXPECT_EQ(t.writes, 1u);
}

TEST(PawnTable, StoreOverwritesAndProbeNeedsTheExactKey) {
    cPawntable t;
    const U64 key = 123456789, rival = key + t.elements; // same entry
    int w[2] = {1, 2}, b[2] = {3, 4};
    t.store_pawn(w, b, key);
    EXPECT_EQ(t.writes, 1u);

    int ow[2] = {7, 7}, ob[2] = {7, 7};
    EXPECT_FALSE(t.probe_pawn(ow, ob, rival));
    EXPECT_EQ(ow[OPE], 7); // a miss writes nothing
    EXPECT_TRUE(t.probe_pawn(ow, ob, key));
    EXPECT_EQ(ow[OPE], 1);
    EXPECT_EQ(ow[END], 2);
    EXPECT_EQ(ob[OPE], 3);
    EXPECT_EQ(ob[END], 4);

    int rw[2] = {5, 6}, rb[2] = {7, 8};
    t.store_pawn(rw, rb, rival);
    EXPECT_EQ(t.writes, 1u); // the entry was not empty
    EXPECT_FALSE(t.probe_pawn(ow, ob, key));
    EXPECT_TRUE(t.probe_pawn(ow, ob, rival));
    EXPECT_EQ(ob[END], 8);
    EXPECT_EQ(t.probes, 4u);
    EXPECT_EQ(t.hits, 2u);
}

TEST(PawnTable, PawnlessKeyZeroHitsAnEmptyEntry) {
    cPawntable t;
    cEval e;
    e.init_opt();
    Position p("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    ASSERT_EQ(p.board.pawnkey, 0u);
    const int withpawns = e.eval(p.board, p.material, t);
    EXPECT_EQ(t.hits, 1u);
    EXPECT_EQ(t.writes, 0u);
    for (unsigned c : {cW, cB})
        for (int ph : {OPE, END})
            EXPECT_EQ(e.pawns[c][ph], -32768);
    e.evalpawns = false;
    EXPECT_EQ(e.eval(p.board, p.material, t), withpawns);
}

TEST(PawnTable, StatisticsGoToTheLog) {
    cPawntable t;
    t.makenewtable(1);
    EXPECT_EQ(t.elements, 41664u);
    int w[2] = {0, 0}, b[2] = {0, 0};
    t.store_pawn(w, b, 99);
    t.probe_pawn(w, b, 99);
    t.probe_pawn(w, b, 99);
    {
        LogCapture log;
        t.says_stats();
        EXPECT_EQ(log.text(), "\n Pawn table:  write: 1 probe: 2 hit: 2\nhit success 50%"
                              "\n% elements written from total = 0.00240015%\n");
    }
    LogCapture quiet;
    logger.on = false;
    t.says_stats();
    EXPECT_EQ(quiet.text(), "");
}

// The failure messages go to standard output; the death tests send it to standard error to match it.
TEST(PawnTableDeathTest, ZeroMegabytesEndsTheProgram) {
    cPawntable t;
    EXPECT_EXIT(
        {
            stdouttostderr();
            t.makenewtable(0);
        },
        ::testing::ExitedWithCode(1), "\n no hash memory defined for pawn table, exiting");
}

TEST(PawnTableDeathTest, MemoryThatCannotBeHadEndsTheProgram) {
    cPawntable t;
    // 4e9 megabytes: the entry count needs 64-bit arithmetic and exceeds what the table can index.
    EXPECT_EXIT(
        {
            stdouttostderr();
            t.makenewtable(4000000000u);
        },
        ::testing::ExitedWithCode(1), "\n error assigning table");
}
} // namespace
