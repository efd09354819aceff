// The engine's game operations: setting a position, playing and taking back game moves, and the
// legality checks at the root that both protocols use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/movegen.h"
#include "board/moveprint.h"
#include "engine/engine.h"

namespace {
// Positions are compared by their FEN text built from the board and the material.
std::string fen(const cEngine& e) { return fenfromboard(e.searcher.board, e.searcher.material); }

std::unique_ptr<cEngine> enginewith(const std::vector<std::string>& moves) {
    auto e = std::make_unique<cEngine>();
    // playmoves returns how many moves it played, so this expects every given move to be legal.
    EXPECT_EQ(e->playmoves(moves), moves.size());
    return e;
}

// The generated move of the engine's position with that coordinate text, or NullMove.
tMove named(cEngine& e, const std::string& text) {
    cSearcher& s = e.searcher;
    // Generates at the current ply and matches moves by printed text; the result is NullMove if
    // none matches.
    gen_all_moves(s.board, s.material, s.movelist, NullMove);
    for (unsigned i = 0; i < s.movelist.movecount[s.board.ply]; ++i)
        if (printmove(s.movelist.moves[s.board.ply][i]) == text) return s.movelist.moves[s.board.ply][i];
    return NullMove;
}
} // namespace

TEST(Game, MovesPlayUpToTheFirstIllegalOneAndTakeBackRestoresThePosition) {
    auto e = std::make_unique<cEngine>();
    const std::string start = fen(*e);
    // e1e3 is illegal, so play stops after two moves and g1f3 is never tried.
    EXPECT_EQ(e->playmoves({"e2e4", "e7e5", "e1e3", "g1f3"}), 2u);
    EXPECT_EQ(e->searcher.history.count, 2u);
    const std::string aftertwo = fen(*e);
    const U64 key = e->searcher.board.key;

    // Taking back three moves when only two were played fails and leaves both the board and its
    // key unchanged.
    EXPECT_FALSE(e->takeback(3));
    EXPECT_EQ(fen(*e), aftertwo);
    EXPECT_EQ(e->searcher.board.key, key);

    EXPECT_TRUE(e->takeback(2));
    EXPECT_EQ(fen(*e), start);
    EXPECT_EQ(e->searcher.history.count, 0u);
    EXPECT_EQ(e->searcher.board.ply, 0u);
}

TEST(Game, ARefusedPositionKeepsTheGame) {
    auto e = enginewith({"d2d4", "d7d5"});
    const std::string before = fen(*e);
    // A FEN with only four ranks is refused, and the game with its two-move history stays as it
    // was.
    EXPECT_FALSE(e->setposition("8/8/8/8 w - - 0 1"));
    EXPECT_EQ(fen(*e), before);
    EXPECT_EQ(e->searcher.history.count, 2u);
    // An accepted position clears the history.
    EXPECT_TRUE(e->setposition("4k3/8/8/8/8/8/8/4K2R w K - 0 1"));
    EXPECT_EQ(e->searcher.history.count, 0u);
}

TEST(Game, RepliesAreCheckedOnePlyDownAndThePositionStays) {
    // After 1.e4 any pawn may move; after 1.Bb5+ only a move that meets the check is legal, and no
    // move is no reply.
    const struct {
        const char* fen;
        const char* move;
        const char* reply;
        bool legal;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "f7f6", true},
        {"rnbqkbnr/ppp1pppp/8/3p4/8/4P3/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "f1b5", "c7c6", true},
        {"rnbqkbnr/ppp1pppp/8/3p4/8/4P3/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "f1b5", "g8f6", false},
        {"rnbqkbnr/ppp1pppp/8/3p4/8/4P3/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "f1b5", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.move) + " " + c.reply);
        cEngine e;
        ASSERT_TRUE(e.setposition(c.fen));
        const tMove move = named(e, c.move);
        ASSERT_NE(move, NullMove);
        ASSERT_TRUE(e.islegalhere(move));
        ASSERT_EQ(e.playmoves({c.move}), 1u);
        // The reply can only be generated once the move is on the board with Black to move; the
        // move is then taken back so legalreply starts from the original position.
        const tMove reply = *c.reply ? named(e, c.reply) : NullMove;
        if (*c.reply) {
            ASSERT_NE(reply, NullMove);
        }
        ASSERT_TRUE(e.takeback(1));
        const std::string before = fen(e);
        // After 1.Bb5+, c7c6 blocks the check and g8f6 does not, and an empty reply is never
        // legal; legalreply must leave the position, history and ply as it found them.
        EXPECT_EQ(e.legalreply(move, reply), c.legal);
        // A NullMove as the first move is refused whatever the reply.
        EXPECT_FALSE(e.legalreply(NullMove, reply));
        EXPECT_EQ(fen(e), before);
        EXPECT_EQ(e.searcher.history.count, 0u);
        EXPECT_EQ(e.searcher.board.ply, 0u);
    }
}
