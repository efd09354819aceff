// The generators against a plain reference written here: over the trees of a few positions, every node's
// move lists (full, captures only, unscored) hold the same move words in the same order, every move's
// legality answer agrees with a board-walking attack test, and the occupancy bitboards (by colour and by
// piece) match the squares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "moves_fixture.h"

namespace {
// Steps on the 0x88 board: +16 is one rank up and +1 one file right, so 33 is two ranks up and one
// file right.
constexpr int knightsteps[] = {31, 33, 14, 18, -33, -31, -14, -18};
constexpr int bishopsteps[] = {15, 17, -17, -15};
constexpr int rooksteps[] = {-1, 1, 16, -16};
constexpr int queensteps[] = {-1, 1, 16, -16, 15, 17, -17, -15};

// A square is on the board when neither the rank overflow bit 0x80 nor the file overflow bit 0x08
// is set.
bool on(int sq) { return sq >= 0 && sq < 128 && !(sq & 0x88); }
// Odd codes are white (0) and even codes black (1); an empty square belongs to no side (-1).
int colour(unsigned piece) { return piece == pEmpty ? -1 : (piece & 1) ? 0 : 1; }
unsigned kind(unsigned piece) { return piece == pEmpty ? 0 : (piece + 1) / 2; } // 1 pawn .. 6 king

// Whether a piece of the side stands on a square from which it reaches sq: every square of the board
// looked at, sliders walked square by square.
bool attacked(const cBoard& b, int side, int sq) {
    for (int from = 0; from < 128; ++from) {
        if (!on(from) || colour(b.squares[from]) != side) continue;
        const unsigned k = kind(b.squares[from]);
        const auto reaches = [&](const int* steps, int n, bool slide) {
            for (int i = 0; i < n; ++i) {
                for (int t = from + steps[i]; on(t); t += steps[i]) {
                    if (t == sq) return true;
                    if (!slide || b.squares[t] != pEmpty) break;
                }
            }
            return false;
        };
        // A white pawn (side 0) hits the two squares diagonally up from it, a black one those
        // diagonally down.
        const int forward = side == 0 ? 16 : -16;
        if (k == 1 && (from + forward - 1 == sq || from + forward + 1 == sq) && on(sq)) return true;
        if (k == 2 && reaches(knightsteps, 8, false)) return true;
        if (k == 3 && reaches(bishopsteps, 4, true)) return true;
        if (k == 4 && reaches(rooksteps, 4, true)) return true;
        if (k == 5 && reaches(queensteps, 8, true)) return true;
        // The king uses the queen's eight steps, one square each.
        if (k == 6 && reaches(queensteps, 8, false)) return true;
    }
    return false;
}

tMove word(unsigned from, unsigned to, unsigned flag, unsigned captured, unsigned promoted) {
    // Flags are ORed in directly, so they occupy bits between the to-square and the captured code
    // at bit 16.
    return from | (to << 7) | flag | (captured << 16) | (promoted << 20);
}

// Pseudo-legal moves in the generation order: sliders (bishops, rooks, queens), king, knights, pawns,
// castling; each code's pieces from the last list slot down; steps in their list order.
std::vector<tMove> reference(const cBoard& b, const cMaterial& m, bool capturesonly) {
    std::vector<tMove> out;
    // Adding the side (0 or 1) to a white code gives that side's code, since each black code
    // follows its white one.
    const int s = static_cast<int>(b.side), o = s ^ 1;
    const unsigned base = static_cast<unsigned>(s);
    const auto pieces = [&](unsigned code, auto each) {
        // Walks the slots from the last one down; with pcenum 0 the condition fails at once.
        for (unsigned i = m.pcenum[code]; i >= 1; --i)
            each(static_cast<int>(m.pcelist[code][i]));
    };
    const auto steps = [&](unsigned code, const int* list, int n, bool slide) {
        pieces(code, [&](int from) {
            for (int i = 0; i < n; ++i) {
                for (int t = from + list[i]; on(t); t += list[i]) {
                    const unsigned target = b.squares[t];
                    // A quiet step is kept unless only captures are asked for. An occupied square
                    // ends the ray, and it yields a capture carrying the victim's code only when
                    // that victim belongs to the opponent.
                    if (target == pEmpty) {
                        if (!capturesonly) out.push_back(word(from, t, FlagE, 0, 0));
                    } else {
                        if (colour(target) == o) out.push_back(word(from, t, FlagE, target, 0));
                        break;
                    }
                    if (!slide) break;
                }
            }
        });
    };
    steps(pwB + base, bishopsteps, 4, true);
    steps(pwR + base, rooksteps, 4, true);
    steps(pwQ + base, queensteps, 8, true);
    steps(pwK + base, queensteps, 8, false);
    steps(pwN + base, knightsteps, 8, false);

    const int forward = s == 0 ? 16 : -16;
    const auto pawnmove = [&](int from, int to, unsigned captured) {
        // A pawn promotes from rank index 6 for White or 1 for Black, and yields four words in the
        // order Q, N, R, B.
        const bool promotes = (from >> 4) == (s == 0 ? 6 : 1);
        if (!promotes) {
            out.push_back(word(from, to, FlagE, captured, 0));
            return;
        }
        for (unsigned p : {pwQ, pwN, pwR, pwB})
            out.push_back(word(from, to, FlagE, captured, p + base));
    };
    pieces(pwP + base, [&](int from) {
        for (int step : {forward - 1, forward + 1}) {
            const int t = from + step;
            if (!on(t)) continue;
            if (colour(b.squares[t]) == o) {
                pawnmove(from, t, b.squares[t]);
            } else if (static_cast<unsigned>(t) == b.enpas) {
                out.push_back(word(from, t, FlagEP, 0, 0));
            }
        }
        if (capturesonly) return;
        const int t = from + forward;
        if (!on(t) || b.squares[t] != pEmpty) return;
        pawnmove(from, t, 0);
        // A double step needs the pawn on its home rank and both squares ahead empty; the first
        // was checked just above.
        if ((from >> 4) == (s == 0 ? 1 : 6) && b.squares[t + forward] == pEmpty)
            out.push_back(word(from, t + forward, FlagE, 0, 0));
    });
    if (capturesonly) return out;

    const int home = s == 0 ? 0 : 112;
    const unsigned shortright = s == 0 ? CastleWK : CastleBK, longright = s == 0 ? CastleWQ : CastleBQ;
    const auto empty = [&](std::initializer_list<int> files) {
        for (int f : files)
            if (b.squares[home + f] != pEmpty) return false;
        return true;
    };
    const auto safe = [&](std::initializer_list<int> files) {
        for (int f : files)
            if (attacked(b, o, home + f)) return false;
        return true;
    };
    // King side requires f and g empty and e and f not attacked. Whether the king lands in check
    // on g is left to the legality check after the make.
    if ((b.castle & shortright) && empty({5, 6}) && safe({5, 4}))
        out.push_back(word(home + 4, home + 6, FlagCA, 0, 0));
    // Queen side requires b, c and d empty and c, d and e not attacked.
    if ((b.castle & longright) && empty({2, 3, 1}) && safe({2, 3, 4}))
        out.push_back(word(home + 4, home + 2, FlagCA, 0, 0));
    return out;
}

std::vector<tMove> level(const Position& p) {
    const unsigned ply = p.board.ply;
    // A copy of the list at the current ply, since generation writes moves at the board's ply.
    return {p.list.moves[ply], p.list.moves[ply] + p.list.movecount[ply]};
}

U64 occupancy(const cBoard& b, int side) {
    U64 bits = 0;
    for (int i = 0; i < 64; ++i)
        if (colour(b.squares[squarefrom64[i]]) == side) bits |= 1ULL << i;
    return bits;
}

U64 squaresof(const cBoard& b, unsigned piece) {
    U64 bits = 0;
    for (int i = 0; i < 64; ++i)
        if (b.squares[squarefrom64[i]] == piece) bits |= 1ULL << i;
    return bits;
}

int kingsquare(const cBoard& b, int side) {
    for (int sq = 0; sq < 128; ++sq)
        if (on(sq) && b.squares[sq] == pwK + static_cast<unsigned>(side)) return sq;
    // Returns -1 when the side has no king.
    return -1;
}

// Checks this node, then every move below it to the depth; returns the nodes checked.
U64 crosscheck(Position& p, int depth, const std::string& fen) {
    const std::string where = fen + " at " + fenfromboard(p.board, p.material);
    EXPECT_EQ(p.board.occupiedby[cW], occupancy(p.board, 0)) << where;
    EXPECT_EQ(p.board.occupiedby[cB], occupancy(p.board, 1)) << where;
    for (unsigned piece = pEmpty; piece <= pbK; ++piece)
        EXPECT_EQ(p.board.bypiece[piece], piece == pEmpty ? 0 : squaresof(p.board, piece))
            << where << " " << piece;
    gen_all_captures(p.board, p.material, p.list);
    // All three generators fill the same ply's list, so each result is compared before the next
    // call overwrites it.
    EXPECT_EQ(level(p), reference(p.board, p.material, true)) << where;
    gen_perft_moves(p.board, p.material, p.list);
    EXPECT_EQ(level(p), reference(p.board, p.material, false)) << where;
    gen_all_moves(p.board, p.material, p.list, NullMove);
    const std::vector<tMove> moves = level(p);
    EXPECT_EQ(moves, reference(p.board, p.material, false)) << where;
    // After any failure the walk stops descending, so one error does not repeat through the whole
    // subtree.
    if (::testing::Test::HasFailure() || depth == 0) return 1;
    U64 nodes = 1;
    const int side = static_cast<int>(p.board.side);
    for (tMove m : moves) {
        const bool illegal = makemove(p.board, p.material, p.history, m);
        // A move counts as illegal exactly when, after it, an enemy piece reaches the mover's
        // king.
        EXPECT_EQ(illegal, attacked(p.board, side ^ 1, kingsquare(p.board, side)))
            << where << " " << printmove(m);
        if (!illegal) nodes += crosscheck(p, depth - 1, fen);
        takemove(p.board, p.material, p.history);
    }
    return nodes;
}

TEST(GenerationCrossCheck, MoveListsAndLegalityMatchAPlainReferenceOverPerftTrees) {
    const struct {
        const char* fen;
        int depth;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 2},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2},
        {"8/8/8/K1pP3r/8/8/8/4k3 w - c6 0 1", 3},
        {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 3},
        {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 2},
        {"4kr2/8/8/8/b7/8/8/R3K2R w KQ - 0 1", 2},
    };
    U64 nodes = 0;
    for (const auto& c : cases) {
        auto p = makeposition(c.fen);
        ASSERT_TRUE(p);
        nodes += crosscheck(*p, c.depth, c.fen);
        ASSERT_FALSE(HasFailure()) << c.fen;
    }
    // The trees above hold a few thousand positions; a tree cut short would check far fewer.
    EXPECT_GT(nodes, 5000u);
}
} // namespace
