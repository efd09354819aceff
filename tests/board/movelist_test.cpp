// Move ordering: the score each generated move gets, and the killer and history memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "moves_fixture.h"

namespace {
// The start position with black to move, showing that the ordering tables are not mirrored for
// black.
const char* const startblack = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";

// Quiet moves are scored from a square table chosen by piece. The list stays in generation order,
// not sorted by score: g1h3 scores 0 yet comes second.
TEST(Ordering, StartPositionOrderAndTableScores) {
    auto p = makeposition(startfen);
    ASSERT_TRUE(p);
    const std::vector<std::string> order = {"g1f3", "g1h3", "b1a3", "b1c3", "h2h3", "h2h4", "g2g3",
                                            "g2g4", "f2f3", "f2f4", "e2e3", "e2e4", "d2d3", "d2d4",
                                            "c2c3", "c2c4", "b2b3", "b2b4", "a2a3", "a2a4"};
    EXPECT_EQ(coordinates(generated(*p)), order);
    const std::vector<int> scores = {40, 0,  0,  40, 10, 20, 10, 20, 10, 20,
                                     10, 20, 10, 20, 10, 20, 10, 20, 10, 20};
    EXPECT_EQ(std::vector<int>(p->list.scores[0], p->list.scores[0] + 20), scores);
    // curordertab holds the table used for the last scored move, the pawn move a2a4 here.
    EXPECT_EQ(p->list.curordertab, orderpawn);

    // Black's moves use the same, unmirrored tables: its pawn advances lose.
    auto b = makeposition(startblack);
    ASSERT_TRUE(b);
    EXPECT_EQ(scoreof(*b, "e7e5"), -40);
    EXPECT_EQ(scoreof(*b, "e7e6"), -20);
    EXPECT_EQ(scoreof(*b, "g8f6"), 40);
}

// One move in one position, with the ordering score gen_all_moves must give it.
struct ScoreCase {
    const char* what;
    const char* fen;
    const char* move;
    int score;
};

// From these cases, the bands keep categories apart. Equal trades score from 1700000 for pawns up
// to 2100000 for queens, and a winning capture gets 2400000 plus a surplus. An undefended victim
// gets 1600000 and a losing capture of a defended one just 1. A queen promotion gets 2200000
// (2300000 when it captures) and other promotions 900000. Short castling gets 1100000 and long
// 1000000. Quiet expected values are written as a difference of two table entries.
const ScoreCase scorecases[] = {
    {"pawn takes knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 2400000 + 544},
    {"knight takes bishop wins", "4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1", "e3d5", 2400000 + 32},
    {"queen takes defended pawn", "4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 1},
    {"queen takes undefended pawn", "4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 1600000},
    {"bishop takes defended knight", "4k3/8/4p3/3n4/8/1B6/8/4K3 w - - 0 1", "b3d5", 1},
    {"king takes undefended pawn", "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", 1600000},
    {"king takes defended pawn", "4k3/8/8/8/8/2p5/3p4/4K3 w - - 0 1", "e1d2", 1},
    {"rook takes rook", "3rk3/8/8/8/8/8/8/3RK3 w - - 0 1", "d1d8", 2000000},
    {"queen takes queen", "3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1d8", 2100000},
    {"knight takes knight", "4k3/8/8/3n4/8/4N3/8/4K3 w - - 0 1", "e3d5", 1900000},
    {"bishop takes bishop", "4k3/8/8/3b4/8/1B6/8/4K3 w - - 0 1", "b3d5", 1800000},
    {"pawn takes pawn", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 1700000},
    {"black pawn takes pawn", "4k3/8/8/3p4/4P3/8/8/4K3 b - - 0 1", "d5e4", 1700000},
    {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 1700000},
    {"capture-promotion to a queen", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 2300000},
    {"capture-promotion to a knight", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", 900000},
    {"quiet promotion to a queen", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 2200000},
    {"quiet promotion to a rook", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8r", 900000},
    {"black quiet promotion to a queen", "4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1q", 2200000},
    {"short castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 1100000},
    {"long castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", 1000000},
    {"black long castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 1000000},
    {"rook to the seventh", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a7", 80 - 10},
};

TEST(Ordering, CaptureAndSpecialMoveScores) {
    for (const auto& c : scorecases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        EXPECT_EQ(scoreof(*p, c.move), c.score) << c.what;
    }
}

// Promotions are emitted queen, knight, rook, bishop; only the queen gets the high score, and the
// under-promotions tie at 900000.
TEST(Ordering, PromotionsComeQueenKnightRookBishop) {
    auto p = makeposition("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_TRUE(p);
    std::vector<std::string> pawnmoves;
    std::vector<int> scores;
    const auto moves = generated(*p);
    // The scores row is parallel to the moves row at the same level, so the index into the full
    // list picks the matching score.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (FROM(moves[i]) != 0x61) continue;
        pawnmoves.push_back(printmove(moves[i]));
        scores.push_back(p->list.scores[0][i]);
    }
    EXPECT_EQ(pawnmoves, (std::vector<std::string>{"b7b8q", "b7b8n", "b7b8r", "b7b8b"}));
    EXPECT_EQ(scores, (std::vector<int>{2200000, 900000, 900000, 900000}));
}

// A position with a quiet move, a capture, en passant, a promotion and castling, to test the memory rules.
const char* const mixed = "4k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6 0 1";

// The expected numbers give the precedence: hash move 2600000, mate killer 2500000, killer1
// 1500000, killer2 1300000. The hash move wins even when it is also a killer or en passant.
TEST(Ordering, HashMoveMateKillerAndKillersWin) {
    auto p = makeposition(mixed);
    ASSERT_TRUE(p);
    const tMove quiet = findmove(*p, "a1a2"), other = findmove(*p, "a1a3"), third = findmove(*p, "a1a4");
    const tMove ep = findmove(*p, "e5d6");
    ASSERT_NE(quiet, NullMove);
    ASSERT_NE(ep, NullMove);

    // scoreof hands its third argument to gen_all_moves as the hash move.
    EXPECT_EQ(scoreof(*p, "a1a2", quiet), 2600000);
    EXPECT_EQ(scoreof(*p, "e5d6", ep), 2600000) << "the hash move comes before every capture rule";
    // Killer tables are indexed by ply, and level 0 is the ply of this fresh position.
    p->list.matekiller[0] = other;
    p->list.killer1[0] = quiet;
    p->list.killer2[0] = third;
    EXPECT_EQ(scoreof(*p, "a1a3"), 2500000);
    EXPECT_EQ(scoreof(*p, "a1a2"), 1500000);
    EXPECT_EQ(scoreof(*p, "a1a4"), 1300000);
    EXPECT_EQ(scoreof(*p, "a1a2", quiet), 2600000);
    // Killers belong to their level.
    p->list.killer1[0] = NullMove;
    p->list.killer1[1] = quiet;
    // With the killer moved to level 1, a1a2 at level 0 falls back to its table score of -10.
    EXPECT_EQ(scoreof(*p, "a1a2"), -10);
    p->list.killer1[0] = ep;
    // An en passant placed in killer1 still scores 1700000, the pawn-takes-pawn value, so the
    // capture rules are applied before the killers.
    EXPECT_EQ(scoreof(*p, "e5d6"), 1700000) << "en passant is scored before the killers";

    // gen_all_captures keeps the hash move of the last full generation.
    gen_all_moves(p->board, p->material, p->list, ep);
    // gen_all_captures takes no hash move, yet e5d6, the only capture here, scores 2600000: the
    // hash move from the previous gen_all_moves is reused.
    gen_all_captures(p->board, p->material, p->list);
    ASSERT_EQ(p->list.movecount[0], 1u);
    EXPECT_EQ(p->list.scores[0][0], 2600000);
}

// With all five switches off, hash move and killers add nothing and captures fall back to quiet
// table scores, while promotions, en passant and castling keep their fixed scores.
TEST(Ordering, SwitchesOff) {
    auto p = makeposition("r3k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6 0 1");
    ASSERT_TRUE(p);
    const tMove quiet = findmove(*p, "h1h2");
    p->list.usehashmove = p->list.usematekiller = p->list.usekiller = p->list.usemvvlva = false;
    p->list.usehistab = false;
    p->list.matekiller[0] = findmove(*p, "h1h3");
    p->list.killer1[0] = findmove(*p, "h1h4");
    p->list.killer2[0] = findmove(*p, "h1h5");
    // Material is far below 7777: the rook table serves quiet rook moves, the end table the king.
    EXPECT_EQ(scoreof(*p, "h1h2", quiet), -10);
    EXPECT_EQ(scoreof(*p, "h1h3"), -10);
    EXPECT_EQ(scoreof(*p, "h1h4"), -10);
    EXPECT_EQ(scoreof(*p, "h1h5"), -10);
    // a1a8 takes the rook on a8 yet scores like a quiet rook move.
    EXPECT_EQ(scoreof(*p, "a1a8"), 40 - 10) << "a capture is scored as a quiet move";
    EXPECT_EQ(scoreof(*p, "b7a8q"), 2200000) << "a capture-promotion as a promotion";
    EXPECT_EQ(scoreof(*p, "b7a8n"), 900000);
    EXPECT_EQ(scoreof(*p, "e5d6"), 1700000);
    EXPECT_EQ(scoreof(*p, "b7b8q"), 2200000);
    EXPECT_EQ(scoreof(*p, "e1g1"), 1100000);
}

// ordermove is called directly. The king table is orderkingmid when the two sides' material sums
// to 7777 or more and orderkingend below that, with 7776 the first value below. The call also sets
// curordertab.
TEST(Ordering, KingTableChoiceAtMaterialThreshold) {
    auto list = std::make_unique<cMovelist>();
    cBoard board;
    cMaterial material;
    // e1 is 4 and e2 is 20 (0x14) in the rank-nibble numbering.
    const tMove e1e2 = 4 | (20 << 7);
    unsigned captured = 0, ply = 0;
    const struct {
        unsigned white, black;
        const int* table;
        int score;
    } cases[] = {
        {7777, 0, orderkingmid, 10 - 40},
        {4000, 3777, orderkingmid, 10 - 40},
        {7776, 0, orderkingend, 50 - 40},
        {0, 0, orderkingend, 50 - 40},
    };
    for (const auto& c : cases) {
        material.material[cW] = c.white;
        material.material[cB] = c.black;
        int score = 0;
        // A captured code of 0 and FlagE make a quiet move; the board is default-constructed and
        // only the material varies between cases.
        list->ordermove(e1e2, captured, FlagE, 0, ply, pwK, board, &score, material);
        EXPECT_EQ(score, c.score) << c.white + c.black;
        EXPECT_EQ(list->curordertab, c.table) << c.white + c.black;
    }
}

// A new list starts with no hash move, empty killers at every level, every history entry and
// histabmax at 1, zeroed stats and every ordering feature switched on.
TEST(Ordering, ConstructionClearsTheMemory) {
    auto list = std::make_unique<cMovelist>();
    EXPECT_EQ(list->hashmove, NullMove);
    EXPECT_EQ(list->histabmax, 1u);
    for (unsigned p = 0; p < MaxPly; ++p) {
        EXPECT_EQ(list->killer1[p], NullMove);
        EXPECT_EQ(list->killer2[p], NullMove);
        EXPECT_EQ(list->matekiller[p], NullMove);
    }
    for (const auto& row : list->histab)
        for (unsigned v : row)
            ASSERT_EQ(v, 1u);
    EXPECT_EQ(list->stats.histab + list->stats.capture + list->stats.killer1 + list->stats.castle, 0u);
    EXPECT_TRUE(list->usehistab && list->usemvvlva && list->usekiller && list->usehashmove &&
                list->usematekiller);
}

// The rules, step by step: a score above MateBound sets only the mate killer, even for a capture;
// MateBound itself counts as a plain cut-off. Captures and en passant never become killers, while
// castling and quiet promotions do. A new killer shifts killer1 into killer2.
TEST(Ordering, KillerUpdates) {
    const tMove a = 4 | (20 << 7), b = 6 | (21 << 7);
    // ep carries no captured code, so it is kept out of the killers by its flag alone.
    const tMove capture = a | (pbN << 16), ep = 0x44 | (0x53 << 7) | FlagEP;
    const tMove castle = 4 | (6 << 7) | FlagCA, promotion = 0x61 | (0x71 << 7) | (pwQ << 20);
    struct Step {
        tMove move;
        int score;
        tMove killer1, killer2, matekiller;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"mate bound itself is a plain cut-off", {{a, MateBound, a, NullMove, NullMove}}},
        {"above the mate bound only the mate killer", {{a, MateBound + 1, NullMove, NullMove, a}}},
        {"a capture that mates is a mate killer", {{capture, MateScore - 3, NullMove, NullMove, capture}}},
        {"captures and en passant are never killers",
         {{capture, 10, NullMove, NullMove, NullMove}, {ep, 10, NullMove, NullMove, NullMove}}},
        {"castling and quiet promotions are",
         {{castle, 0, castle, NullMove, NullMove}, {promotion, 0, promotion, castle, NullMove}}},
        {"a new killer pushes the first to second", {{a, 5, a, NullMove, NullMove}, {b, 5, b, a, NullMove}}},
        {"the same killer again fills both",
         {{a, 5, a, NullMove, NullMove}, {b, 5, b, a, NullMove}, {b, 5, b, b, NullMove}}},
    };
    for (const auto& c : cases) {
        // A fresh list per case, so killers from one case never reach the next.
        auto list = std::make_unique<cMovelist>();
        for (const Step& s : c.steps) {
            // Each step writes level 7. The last case shows that a move already in killer1 is
            // still shifted, leaving b in both slots.
            list->score_killer(s.move, s.score, 7);
            EXPECT_EQ(list->killer1[7], s.killer1) << c.what;
            EXPECT_EQ(list->killer2[7], s.killer2) << c.what;
            EXPECT_EQ(list->matekiller[7], s.matekiller) << c.what;
        }
        // The neighbouring level stays empty, so score_killer touches only its own ply.
        EXPECT_EQ(list->killer1[6], NullMove) << c.what;
    }
}

// Each scoremove adds its second argument to histab, indexed by piece and destination, from a
// start of 1. That gives 1 + 5 + 3 = 9 for the pawn and 1 + 2 = 3 for the knight, and histabmax
// follows the largest entry.
TEST(Ordering, HistoryCountsAndResets) {
    auto list = std::make_unique<cMovelist>();
    // 20 is e2 (0x14) and 52 is e4 (0x34).
    const tMove e2e4 = 20 | (52 << 7);
    list->scoremove(e2e4, 5, pwP);
    list->scoremove(e2e4, 3, pwP);
    list->scoremove(e2e4, 2, pwN);
    EXPECT_EQ(list->histab[pwP][52], 9u);
    EXPECT_EQ(list->histab[pwN][52], 3u);
    EXPECT_EQ(list->histabmax, 9u);
    list->score_killer(e2e4, 0, 3);
    list->stats.capture = 4;
    // The three resets are independent: history goes back to 1, killers are cleared and stats are
    // zeroed.
    list->resethistab();
    list->resetkillers();
    list->resetstats();
    EXPECT_EQ(list->histab[pwP][52], 1u);
    EXPECT_EQ(list->histabmax, 1u);
    EXPECT_EQ(list->killer1[3], NullMove);
    EXPECT_EQ(list->stats.capture, 0u);
}
} // namespace
