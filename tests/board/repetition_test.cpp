// The bounded repetition scan of the search gives the same answers as the full scan.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/legal.h"
#include "board/makemove.h"
#include "board/movegen.h"

namespace {
TEST(Repetition, ScanSinceTheLastIrreversibleMoveMatchesTheFullScan) {
    static cBoard board;
    static cMaterial material;
    static cHistory history;
    static cMovelist list;
    // A fixed seed makes every run play the same random games, so a failing ply can be reproduced.
    std::mt19937 random(7);
    const char* fens[] = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "4k3/8/8/8/8/8/8/R3K2R w KQ - 37 1", "4k3/3n4/8/8/8/8/3N4/4K3 w - - 0 1"};
    unsigned repetitions = 0;
    for (const char* fen : fens) {
        for (int game = 0; game < 20; ++game) {
            // Each game restarts from its FEN; the third one starts with a half-move count of 37,
            // so the bounded scan begins partway through that count.
            ASSERT_TRUE(setepdposition(fen, board, material, history));
            for (int ply = 0; ply < 200 && history.hasroom(2); ++ply) {
                board.ply = 0;
                const bool found = history.findrepetition(board.key);
                repetitions += found;
                // board.fifty counts the plies since the last capture or pawn move, and no
                // position from before such a move can recur, so the bounded scan must agree with
                // the full one.
                ASSERT_EQ(history.findrepetitionsince(board.key, board.fifty), found)
                    << fen << " ply " << ply;
                // Now and then a null move, as the search makes them (never in check).
                if (random() % 7 == 0 && !incheck(board, material, board.side)) {
                    makenullmove(board, material, history);
                    continue;
                }
                const std::vector<tMove> legal = legalmoves(board, material, history, list);
                // A position with no legal move (mate or stalemate) ends this game.
                if (legal.empty()) break;
                tMove m = legal[random() % legal.size()];
                board.ply = 0;
                makemove(board, material, history, m);
            }
        }
    }
    // Requires that some scans answered true, so the comparison is not passed on misses alone.
    EXPECT_GT(repetitions, 10u);
}
} // namespace
