// Pseudo-legal generation: which moves, in which order, and the captures-only variant.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "moves_fixture.h"

namespace {
// The coordinate texts of the generated moves that start on the square.
std::vector<std::string> movesfrom(const std::vector<tMove>& moves, unsigned from) {
    std::vector<std::string> texts;
    // Only moves whose FROM is the given square are kept, in generator order, so a case can check
    // one piece's sequence whatever order the pieces are scanned in.
    for (tMove m : moves)
        if (FROM(m) == from) texts.push_back(printmove(m));
    return texts;
}

bool contains(const std::vector<tMove>& moves, const std::string& text) {
    // Matches on the printed coordinate text only, so the flag and captured code in the word play
    // no part; the result is false when no generated move prints as the text.
    for (tMove m : moves)
        if (printmove(m) == text) return true;
    return false;
}

// Squares carry the rank in the high nibble and the file in the low nibble: a1 is 0x00, e1 0x04,
// b7 0x61 (rank index 6, file b) and e5 0x44.
constexpr unsigned a1 = 0x00, e1 = 0x04, b7 = 0x61, e5 = 0x44;

// Each case fixes one piece and compares its whole pseudo-legal sequence, so any change to the
// direction order or emission order inside the generator shows up here.
TEST(Generation, PieceMovesInOrder) {
    const struct {
        const char* what;
        const char* fen;
        unsigned from;
        std::vector<std::string> moves;
    } cases[] = {
        {"en passant before the push", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", e5, {"e5d6", "e5e6"}},
        {"capture-promotions, then push-promotions",
         "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
         b7,
         {"b7a8q", "b7a8n", "b7a8r", "b7a8b", "b7b8q", "b7b8n", "b7b8r", "b7b8b"}},
        {"rook rays: quiet squares by distance, the capture last, own pieces stop",
         "4k3/8/8/8/p7/8/8/R3K3 w - - 0 1",
         a1,
         {"a1b1", "a1c1", "a1d1", "a1a2", "a1a3", "a1a4"}},
        {"king steps in the queen's direction order",
         "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         e1,
         {"e1d1", "e1f1", "e1e2", "e1d2", "e1f2"}},
    };
    for (const auto& c : cases) {
        auto p = makeposition(c.fen);
        // ASSERT ends the test on a FEN the parser rejects, before the result is dereferenced.
        ASSERT_TRUE(p);
        EXPECT_EQ(movesfrom(generated(*p), c.from), c.moves) << c.what;
    }
}

// Pins the layout of the move word: from-square in the low 7 bits, to-square shifted by 7,
// captured piece code at bit 16, promotion piece code at bit 20, and FlagEP or FlagCA ORed in.
TEST(Generation, MoveWordFields) {
    auto p = makeposition("r3k3/1P6/8/3pP3/8/8/8/4K2R w K d6 0 1");
    ASSERT_TRUE(p);
    const tMove ep = findmove(*p, "e5d6"), prom = findmove(*p, "b7a8r"), castle = findmove(*p, "e1g1");
    // En passant sets FlagEP but leaves the captured field zero, so code that needs to know about
    // the captured pawn must test the flag, not CAPTURED.
    EXPECT_EQ(ep, 0x44u | (0x53u << 7) | FlagEP) << "en passant carries no captured code";
    // For b7a8r: from 0x61, to 0x70, the black rook on a8 as the captured code and the white rook
    // as the promotion code.
    EXPECT_EQ(prom, 0x61u | (0x70u << 7) | (pbR << 16) | (pwR << 20));
    // Castling holds only the king's squares e1 (0x04) and g1 (0x06) plus FlagCA; nothing in the
    // word describes the rook.
    EXPECT_EQ(castle, 0x04u | (0x06u << 7) | FlagCA);
    EXPECT_EQ(findmove(*p, "e5e6"), 0x44u | (0x54u << 7));
}

// The cases show the rule. Generation needs the right, empty squares between king and rook, no
// check, and a safe square for the king to cross. It also needs a safe square on the side of the
// king that castling passes through. The king's destination is left to makemove. On the long side
// b1 must be empty but may be attacked.
TEST(Generation, CastlingConditions) {
    const struct {
        const char* what;
        const char* fen;
        const char* move;
        bool generated;
    } cases[] = {
        {"free", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true},
        {"free, long", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
        {"g1 attacked: left to the legality test", "4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
        {"f1 attacked", "4kr2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
        {"in check", "4r1k1/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
        {"g1 occupied", "4k3/8/8/8/8/8/8/4K1NR w K - 0 1", "e1g1", false},
        {"no right", "4k3/8/8/8/8/8/8/4K2R w Q - 0 1", "e1g1", false},
        {"b1 occupied blocks the long castling", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "e1c1", false},
        {"b1 attacked does not", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", true},
        {"d1 attacked", "3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", false},
        {"c1 attacked", "2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", false},
        {"black short", "4k2r/8/8/8/8/8/8/4K3 b k - 0 1", "e8g8", true},
        {"black short, f8 attacked", "4k2r/8/8/8/8/8/8/4KR2 b k - 0 1", "e8g8", false},
        {"black long", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", true},
        {"black long, b8 occupied", "rn2k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", false},
        {"white's rights are not black's", "r3k2r/8/8/8/8/8/8/4K3 b KQ - 0 1", "e8g8", false},
    };
    for (const auto& c : cases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        EXPECT_EQ(contains(generated(*p), c.move), c.generated) << c.what;
    }
    // Castling into check is generated and then reported illegal.
    auto p = makeposition("4k1r1/8/8/8/8/8/8/4K2R w K - 0 1");
    ASSERT_TRUE(p);
    tMove m = findmove(*p, "e1g1");
    // makemove returns true for an illegal move, here the king landing on the attacked g1;
    // legalmoves and perft keep only moves with a false result.
    EXPECT_TRUE(makemove(p->board, p->material, p->history, m));
    // takemove follows every makemove, legal or not, as in legalmoves and perft, so the position
    // returns to its start.
    takemove(p->board, p->material, p->history);
}

// Captures-only keeps capture-promotions and en passant but drops quiet promotions such as b7b8q,
// castling and quiet moves, in the same relative order as the full list.
TEST(Generation, CapturesOnly) {
    auto p = makeposition("r3k3/1P6/8/3pP3/8/8/8/4K2R w K d6 0 1");
    ASSERT_TRUE(p);
    EXPECT_EQ(coordinates(generated(*p, true)),
              (std::vector<std::string>{"b7a8q", "b7a8n", "b7a8r", "b7a8b", "e5d6"}));
}

// Walks the tree to the depth and calls visit at every node reached by legal moves.
void walk(Position& p, int depth, const std::function<void(Position&)>& visit) {
    // visit runs before the depth check, so depth 2 visits the root, its children and its
    // grandchildren. visit may regenerate the list at its ply, which is why the loop walks the
    // vector legalmoves returned and not p.list.
    visit(p);
    if (depth == 0) return;
    for (tMove m : legalmoves(p)) {
        makemove(p.board, p.material, p.history, m);
        walk(p, depth - 1, visit);
        takemove(p.board, p.material, p.history);
    }
}

// Positions with castling rights, promotions, en passant and pins, so the two-ply walk meets many
// kinds of capture.
const char* const walkfens[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
};

// At each node the captures-only list must equal the full list filtered to captures, in the same
// order and with the same scores.
TEST(Generation, CapturesAreTheCapturesOfTheFullListInOrder) {
    for (const char* fen : walkfens) {
        auto p = makeposition(fen);
        ASSERT_TRUE(p);
        unsigned nodes = 0;
        walk(*p, 2, [&](Position& q) {
            const unsigned ply = q.board.ply;
            gen_all_moves(q.board, q.material, q.list, NullMove);
            std::vector<tMove> expected;
            std::vector<int> expectedscores;
            for (unsigned i = 0; i < q.list.movecount[ply]; ++i) {
                const tMove m = q.list.moves[ply][i];
                // En passant has no captured code (see MoveWordFields), so the filter must also
                // keep FlagEP.
                if (CAPTURED(m) == 0 && FLAG(m) != FlagEP) continue;
                expected.push_back(m);
                expectedscores.push_back(q.list.scores[ply][i]);
            }
            // generated refills the same level and overwrites the full list, which is why the
            // expected moves and scores were copied out first.
            const std::vector<tMove> captures = generated(q, true);
            ASSERT_EQ(captures, expected) << fenfromboard(q.board, q.material);
            // Only the first captures.size() scores belong to the captures-only generation; the
            // rest of the row holds old values.
            EXPECT_EQ(std::vector<int>(q.list.scores[ply], q.list.scores[ply] + captures.size()),
                      expectedscores);
            ++nodes;
        });
        // Guards against a walk that stops early, for instance one whose legalmoves came back
        // empty.
        EXPECT_GT(nodes, 100u) << fen;
    }
}

// Generation writes only the level indexed by board.ply and resets its count: the stale 77 becomes
// 20, while level 0 keeps its 3.
TEST(Generation, FillsTheLevelOfTheBoardsPly) {
    auto p = makeposition(startfen);
    ASSERT_TRUE(p);
    p->board.ply = 5;
    p->list.movecount[5] = 77;
    p->list.movecount[0] = 3;
    gen_all_moves(p->board, p->material, p->list, NullMove);
    EXPECT_EQ(p->list.movecount[5], 20u);
    EXPECT_EQ(p->list.movecount[0], 3u);
    // The level's first move matches the first move the start position gets at ply 0, so the ply
    // chooses the slot, not the order.
    EXPECT_EQ(printmove(p->list.moves[5][0]), "g1f3");
}

// A piece captured and put back stands last in its list, so its moves come first afterwards.
TEST(Generation, OrderAfterCaptureAndTakeBack) {
    // White knights stand on b1 and g1, and the black knight on c3 can take b1.
    auto p = makeposition("4k3/8/8/8/8/2n5/8/1N4NK b - - 0 1");
    ASSERT_TRUE(p);
    const auto whiteknightorder = [&] {
        // The null move gives the turn to white so that generated lists white's moves;
        // takenullmove hands it back to black.
        makenullmove(p->board, p->material, p->history);
        std::vector<unsigned> froms;
        for (tMove m : generated(*p))
            if (p->board.squares[FROM(m)] == pwN && (froms.empty() || froms.back() != FROM(m)))
                froms.push_back(FROM(m));
        takenullmove(p->board, p->history);
        return froms;
    };
    // Before the capture, g1 (0x06) is scanned before b1 (0x01).
    EXPECT_EQ(whiteknightorder(), (std::vector<unsigned>{0x06, 0x01}));
    tMove capture = findmove(*p, "c3b1");
    // ASSERT_FALSE confirms the capture is legal; taking it back restores the knight on b1, which
    // is now scanned first.
    ASSERT_FALSE(makemove(p->board, p->material, p->history, capture));
    takemove(p->board, p->material, p->history);
    EXPECT_EQ(whiteknightorder(), (std::vector<unsigned>{0x01, 0x06}));
}
} // namespace
