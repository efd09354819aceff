/*
 * Tests the static evaluation: the start position is level, init_opt turns on every switch, bare
 * kings are a draw, and the piece-square switch is checked against lazy eval. It also checks how
 * the opening and endgame sums are blended by phase, the clamp at MaxStaticScore, the mobility
 * tables built from their two weights, and the breakdown logeval writes. The weights are
 * process-wide statics, so cWeightGuard restores any weight a test changes. Scores are from the
 * side to move, so swapping the side negates them.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "capture.h"
#include "eval/eval.h"
#include "position.h"

namespace {
// Sets a process-wide weight for one test and puts the old value back.
class cWeightGuard {
  public:
    // The old value is saved before the new one is written, so the destructor restores exactly
    // what was there.
    cWeightGuard(int& weight, int value) : weight_(weight), old_(weight) { weight_ = value; }
    ~cWeightGuard() { weight_ = old_; }

  private:
    int& weight_;
    int old_;
};

TEST(Eval, StartPositionIsLevelForEitherSide) {
    EXPECT_EQ(evaluate(startfen), 0);
    EXPECT_EQ(evaluate("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"), 0);
}

TEST(Eval, SwitchesAllOnAfterInitOpt) {
    cEval e;
    // Every switch is turned off first, so the check proves init_opt turns them on.
    e.evalpawns = e.evalbishops = e.evalknights = e.evalrooks = e.evalqueens = false;
    e.evalpsqt = e.evalblocked = e.evaldevelopment = e.evaldraw = false;
    e.init_opt();
    for (bool s : {e.evalpawns, e.evalbishops, e.evalknights, e.evalrooks, e.evalqueens, e.evalpsqt,
                   e.evalblocked, e.evaldevelopment, e.evaldraw})
        EXPECT_TRUE(s);
}

TEST(Eval, BareKingsAreADrawButLazyEvalKeepsThePieceSquareSums) {
    Position p("4k3/8/8/8/8/8/8/6K1 w - - 0 1");
    cEval e;
    e.init_opt();
    EXPECT_EQ(e.eval(p.board, p.material, sharedpawntable()), 0);
    EXPECT_TRUE(e.drawflag);
    // Phase 256: the endgame sums alone; king g1 -72, king e8 0.
    EXPECT_EQ(e.lazyeval(p.board, p.material), -72);
    p.board.setside(cB);
    EXPECT_EQ(e.lazyeval(p.board, p.material), 72);
}

TEST(Eval, PieceSquareSwitchLeavesLazyEvalAlone) {
    // Queen d4 against a bare king, phase 213: the queen's piece-square values are 0 and 16.
    Position p("4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1");
    cEval e;
    e.init_opt();
    const int with = e.eval(p.board, p.material, sharedpawntable());
    const int lazy = e.lazyeval(p.board, p.material);
    e.evalpsqt = false;
    // With the piece-square values off, only the queen's 2304 of material is left.
    EXPECT_EQ(e.eval(p.board, p.material, sharedpawntable()), 2304);
    EXPECT_EQ(e.lazyeval(p.board, p.material), lazy);
    // Blend: opening 2304 + 0 and endgame 2304 + 16 = 2320, giving (43 × 2304 + 213 × 2320) / 256
    // = 593232 / 256, which truncates to 2317.
    EXPECT_EQ(with, (43 * 2304 + 213 * 2320) / 256);
    EXPECT_EQ(lazy, with);
}

TEST(Eval, SumsTheBlocksWithMaterialAndBlendsThem) {
    Position p("4k2r/ppp2ppp/2n1b3/4p3/4P3/2NB4/PPPP1PPP/4K2R b Kk - 0 1");
    cEval e;
    e.init_opt();
    const int s = e.eval(p.board, p.material, sharedpawntable());
    // Rebuilds the White-minus-Black opening and endgame totals from the six blocks, the material
    // and the piece-square sums.
    std::int64_t ope = 0, end = 0;
    for (const auto* block : {e.pawns, e.score, e.mob, e.dev, e.blo, e.pos}) {
        ope += block[cW][OPE] - block[cB][OPE];
        end += block[cW][END] - block[cB][END];
    }
    const std::int64_t m = std::int64_t{p.material.material[cW]} - p.material.material[cB];
    ope += m + p.material.psqope[cW] - p.material.psqope[cB];
    end += m + p.material.psqend[cW] - p.material.psqend[cB];
    const int phase = gamephase(p.material);
    EXPECT_EQ(phase, 32);
    // At phase 32 the blend is (224 × ope + 32 × end) / 256; it is negated because Black is to
    // move.
    EXPECT_EQ(s, -(((256 - phase) * ope + phase * end) / 256));
    EXPECT_EQ(e.blo[cW][OPE], -128); // d2 pawn behind the d3 bishop
    // The score and mobility blocks stay zero in this position.
    EXPECT_EQ(e.score[cW][OPE] | e.score[cB][END] | e.mob[cW][OPE] | e.mob[cB][END], 0);
}

TEST(Eval, LargestMaterialImbalanceStaysInsideTheClamp) {
    // Ten queens and five rooks, the most material a position can hold, against a bare king.
    Position p("QQQQQQQQ/QQRRRRRk/8/8/8/8/8/K7 b - - 0 1");
    cPawntable t;
    cEval e;
    e.init_opt();
    p.board.setside(cW);
    // At phase 0 the result is the opening total alone, 10 × 2304 + 5 × 1280 = 29440 of material
    // plus the positional terms, and it stays below the clamp.
    const int white = e.eval(p.board, p.material, t);
    // Phase 0: the opening total, unclamped.
    std::int64_t ope = std::int64_t{p.material.material[cW]} - p.material.material[cB] +
                       p.material.psqope[cW] - p.material.psqope[cB];
    for (const auto* block : {e.pawns, e.score, e.mob, e.dev, e.blo, e.pos})
        ope += block[cW][OPE] - block[cB][OPE];
    EXPECT_EQ(p.material.material[cW], 10u * 2304u + 5u * 1280u);
    EXPECT_EQ(white, ope);
    EXPECT_LT(white, MaxStaticScore);
    p.board.setside(cB);
    // With Black to move the score is the exact negation, so the clamp is not involved here.
    EXPECT_EQ(e.eval(p.board, p.material, t), -white);
}

TEST(Eval, OutsideWeightsAreClampedBelowTheMateScores) {
    cPawntable t;
    cEval e;
    e.init_opt();
    Position p("6k1/R7/8/8/8/8/P7/6K1 w - - 0 1");
    {
        // A huge rook-on-seventh weight drives the sum past the limit, so the result is capped at
        // MaxStaticScore, and at its negation with Black to move.
        cWeightGuard huge(cEval::rookseventhrank, 2000000000);
        EXPECT_EQ(e.eval(p.board, p.material, t), MaxStaticScore);
        p.board.setside(cB);
        EXPECT_EQ(e.eval(p.board, p.material, t), -MaxStaticScore);
    }
    {
        cWeightGuard negative(cEval::rookseventhrank, -2000000000);
        p.board.setside(cW);
        EXPECT_EQ(e.eval(p.board, p.material, t), -MaxStaticScore);
    }
}

TEST(Eval, MobilityTablesStepFromTheirMinimum) {
    cEval::init_mobility();
    // knightmob[i] is knightmobmin + i × knightmobmax; with the defaults that is -32 rising by 32
    // per step.
    const int knights[8] = {-32, 0, 32, 64, 96, 128, 160, 192};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cEval::knightmob[i], knights[i]);
    EXPECT_EQ(cEval::bishopmob[0], -128);
    EXPECT_EQ(cEval::bishopmob[13], 1536);
    EXPECT_EQ(cEval::rookmob[13], 384);
    EXPECT_EQ(cEval::queenmob[27], 832);
    {
        cWeightGuard min(cEval::knightmobmin, 5), step(cEval::knightmobmax, -2);
        cEval::init_mobility();
        // With the two weights guarded at 5 and -2, the last entry is 5 + 7 × -2 = -9.
        EXPECT_EQ(cEval::knightmob[7], 5 - 14);
    }
    // Once the guards restore the weights, a rebuild gives the default tables back.
    cEval::init_mobility();
    EXPECT_EQ(cEval::knightmob[7], 192);
}

TEST(LogEval, WritesTheBreakdownOnlyWhenLoggingIsOn) {
    Position p(startfen);
    cPawntable t;
    cEval e;
    e.init_opt();
    e.logeval(p.board, p.material, t);
    // With logging off, logeval returns before evaluating, so the pawn table is never probed.
    EXPECT_EQ(t.probes, 0u); // nothing evaluated while logging is off

    LogCapture log;
    e.logeval(p.board, p.material, t);
    EXPECT_EQ(log.text(), "static eval (0)lazy eval (0)\n"
                          "positional score (4294946944)\n" // 0 - 10176 - 10176 as unsigned
                          " phase = 0\n psq[OPE] = 0\n psq[END] = 0"
                          "\n score[cW][OPE] = 0 score[cB][OPE] = 0\n score[cW][END] = 0 score[cB][END] = 0"
                          "\n pawns[cW][OPE] = 0 pawns[cB][OPE] = 0\n pawns[cW][END] = 0 pawns[cB][END] = 0"
                          "\n mob[cW][OPE] = 0 mob[cB][OPE] = 0\n mob[cW][END] = 0 mob[cB][END] = 0"
                          "\n dev[cW][OPE] = -128 dev[cB][OPE] = -128\n dev[cW][END] = 0 dev[cB][END] = 0"
                          "\n blo[cW][OPE] = 0 blo[cB][OPE] = 0\n blo[cW][END] = 0 blo[cB][END] = 0"
                          "\n pos[cW][OPE] = 0 pos[cB][OPE] = 0\n pos[cW][END] = 0 pos[cB][END] = 0"
                          "\n material 0 (white = 10176) (black = 10176)\n");
    // The second evaluation finds the pawn entry stored by the first, so it counts as a hit.
    EXPECT_EQ(t.probes, 2u); // both evaluations count
    EXPECT_EQ(t.hits, 1u);
}

TEST(LogEval, MaterialDrawStopsAfterTheScores) {
    Position p("4k3/8/8/8/8/8/8/6K1 w - - 0 1");
    cPawntable t;
    cEval e;
    e.init_opt();
    LogCapture log;
    e.logeval(p.board, p.material, t);
    // A material draw ends the breakdown after the scores with a line saying zero is returned.
    EXPECT_EQ(log.text(), "static eval (0)lazy eval (-72)\npositional score (0)\n"
                          "material drawflag set, returned score 0\n");
}

TEST(LogEval, PawnlessStructureShowsTheEmptyEntry) {
    Position p("4k3/8/8/8/8/8/8/R3K3 b - - 0 1");
    cPawntable t;
    cEval e;
    e.init_opt();
    LogCapture log;
    e.logeval(p.board, p.material, t);
    const std::string text = log.text();
    // With no pawns on the board, the pawn entry shows -32768 for both sides, and the material
    // line shows White's single rook at 1280.
    EXPECT_NE(text.find("\n pawns[cW][OPE] = -32768 pawns[cB][OPE] = -32768"), std::string::npos) << text;
    EXPECT_NE(text.find("\n material 1280 (white = 1280) (black = 0)\n"), std::string::npos) << text;
}
} // namespace
