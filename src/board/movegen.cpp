#include "board/movegen.h"

#include <utility>

#include "board/rays.h"

namespace {
// What a generation adds: every move scored for ordering, or every move without a score (perft reads
// none). The captures-only generation has its own code below.
enum class Gen { All, Unscored };

// Where a generation puts its moves: the level of the list, filled from slot 0 with the count kept
// here and written to the list once at the end.
struct Sink {
    cMovelist& movelist;
    tMove* moves;
    int* scores;
    unsigned n = 0;
};

// Hands one move to the level, scored (as addmove does) or not.
template <Gen G>
inline void add(Sink& out, unsigned& from, unsigned& to, unsigned& captured, const unsigned& flag,
                const unsigned& promoted, unsigned& ply, unsigned piece, cBoard& board, cMaterial& material) {
    const tMove move = from | (to << 7) | flag | (captured << 16) | (promoted << 20);
    out.moves[out.n] = move;
    if constexpr (G != Gen::Unscored) {
        out.scores[out.n] = -200;
        out.movelist.ordermove(move, captured, flag, promoted, ply, piece, board, &out.scores[out.n],
                               material);
    }
    ++out.n;
}
// A pawn's capture or push, as four promotions from the seventh rank (as addpawnmove does).
template <Gen G>
inline void addpawn(Sink& out, unsigned& from, unsigned& to, unsigned& captured, unsigned side, unsigned& ply,
                    unsigned piece, cBoard& board, cMaterial& material) {
    if ((side == cW && ranks[from] == 6) || (side == cB && ranks[from] == 1)) {
        const unsigned base = side == cW ? 0 : 1;
        for (unsigned prom : {pwQ + base, pwN + base, pwR + base, pwB + base})
            add<G>(out, from, to, captured, FlagE, prom, ply, piece, board, material);
    } else {
        add<G>(out, from, to, captured, FlagE, 0, ply, piece, board, material);
    }
}

// One ray of a slider: the quiet squares up to the nearest piece (found on the occupancy bitboard), then
// that piece when it is the opponent's.
template <int K, Gen G>
inline void slide(cBoard& board, cMaterial& material, Sink& list, unsigned from, unsigned piece, int o) {
    unsigned ply = board.ply;
    unsigned empty = pEmpty;
    const U64 blockers = raymask[K][from] & board.occupied();
    constexpr int step = raysteps[K];
    const unsigned stop = blockers ? nearest<K>(blockers) : 0x88;
    unsigned to = from + step;
    for (; to != stop && onboard(to); to += step)
        add<G>(list, from, to, empty, FlagE, 0, ply, piece, board, material);
    if (blockers) {
        unsigned cap = board.squares[to];
        if (iscolour[cap] == o) add<G>(list, from, to, cap, FlagE, 0, ply, piece, board, material);
    }
}

// Every piece of one slider code, last slot first, its rays in the order of its step list.
template <int First, int Count, Gen G>
inline void slidepieces(cBoard& board, cMaterial& material, Sink& list, unsigned piece, int o) {
    for (unsigned i = material.pcenum[piece]; i >= 1; --i) {
        const unsigned from = material.pcelist[piece][i];
        [&]<int... K>(std::integer_sequence<int, K...>) {
            (slide<First + K, G>(board, material, list, from, piece, o), ...);
        }
        (std::make_integer_sequence<int, Count>{});
    }
}

template <Gen G> inline void generate(cBoard& board, cMaterial& material, Sink& list) {
    unsigned ply = board.ply;
    const unsigned s = board.side;
    const int o = static_cast<int>(s ^ 1);
    unsigned empty = pEmpty;

    // Bishops (steps 15, 17, -17, -15), rooks (-1, 1, 16, -16), queens (all eight, rook steps first).
    slidepieces<4, 4, G>(board, material, list, sliders[s][0], o);
    slidepieces<0, 4, G>(board, material, list, sliders[s][1], o);
    slidepieces<0, 8, G>(board, material, list, sliders[s][2], o);

    const U64 enemy = board.occupiedby[o];
    for (unsigned c : nonsliders[s]) {
        for (unsigned i = material.pcenum[c]; i >= 1; --i) {
            unsigned from = material.pcelist[c][i];
            for (const int* d = dirPieces[c]; *d; ++d) {
                unsigned to = from + *d;
                if (!onboard(to)) continue;
                unsigned cap = board.squares[to];
                if (cap == pEmpty) {
                    add<G>(list, from, to, cap, FlagE, 0, ply, c, board, material);
                } else if (iscolour[cap] == o) {
                    add<G>(list, from, to, cap, FlagE, 0, ply, c, board, material);
                }
            }
        }
    }

    const unsigned pawn = pawns[s];
    const int* dir = dirPawn[pawn];
    const U64 targets = enemy | (onboard(board.enpas) ? sqbit(board.enpas) : 0);
    for (unsigned i = material.pcenum[pawn]; i >= 1; --i) {
        unsigned from = material.pcelist[pawn][i];
        for (int j = 0; j < 2 && (pawnattackfrom[o][from] & targets); ++j) {
            unsigned to = from + dir[j];
            if (!onboard(to)) continue;
            unsigned cap = board.squares[to];
            if (iscolour[cap] == o) {
                addpawn<G>(list, from, to, cap, s, ply, pawn, board, material);
            } else if (to == board.enpas) {
                add<G>(list, from, to, empty, FlagEP, 0, ply, pawn, board, material);
            }
        }
        unsigned to = from + dir[2];
        if (board.squares[to] == pEmpty) {
            addpawn<G>(list, from, to, empty, s, ply, pawn, board, material);
            if (ranks[from] == startrank[s]) {
                unsigned to2 = to + dir[2];
                if (board.squares[to2] == pEmpty)
                    add<G>(list, from, to2, empty, FlagE, 0, ply, pawn, board, material);
            }
        }
    }

    {
        const unsigned castle = board.castle;
        const auto* sq = board.squares;
        if (s == cW) {
            if ((castle & CastleWK) && sq[5] == pEmpty && sq[6] == pEmpty &&
                !isattack(board, material, cB, 5) && !isattack(board, material, cB, 4)) {
                unsigned from = 4, to = 6;
                add<G>(list, from, to, empty, FlagCA, 0, ply, pwP, board, material);
            }
            if ((castle & CastleWQ) && sq[2] == pEmpty && sq[3] == pEmpty && sq[1] == pEmpty &&
                !isattack(board, material, cB, 2) && !isattack(board, material, cB, 3) &&
                !isattack(board, material, cB, 4)) {
                unsigned from = 4, to = 2;
                add<G>(list, from, to, empty, FlagCA, 0, ply, pwP, board, material);
            }
        } else {
            if ((castle & CastleBK) && sq[117] == pEmpty && sq[118] == pEmpty &&
                !isattack(board, material, cW, 117) && !isattack(board, material, cW, 116)) {
                unsigned from = 116, to = 118;
                add<G>(list, from, to, empty, FlagCA, 0, ply, pbP, board, material);
            }
            if ((castle & CastleBQ) && sq[114] == pEmpty && sq[115] == pEmpty && sq[113] == pEmpty &&
                !isattack(board, material, cW, 114) && !isattack(board, material, cW, 115) &&
                !isattack(board, material, cW, 116)) {
                unsigned from = 116, to = 114;
                add<G>(list, from, to, empty, FlagCA, 0, ply, pbP, board, material);
            }
        }
    }
}

// The captures-only generation: the same moves in the same order as the captures of the full generation
// (sliders, then king and knights, then pawns), found by masks on the occupancy bitboards. A slider whose
// lines hold no opponent piece, a ray with none on it, a king or knight with none in reach and pawns with
// none to take are each passed over with one test; each capture is scored by a call out of line.
class Captures {
  public:
    Captures(cBoard& b, cMaterial& m, cMovelist& l)
        : board(b), material(m), list(l), side(b.side), ply(b.ply), occupied(b.occupied()),
          enemy(b.occupiedby[b.side ^ 1]) {}

    void generate() {
        list.movecount[ply] = 0;
        sliders<4, 4>(::sliders[side][0]);
        sliders<0, 4>(::sliders[side][1]);
        sliders<0, 8>(::sliders[side][2]);
        steppers(kings[side], kingreach);
        steppers(pwN + side, knightreach);
        if (side == cW)
            pawncaptures<cW>();
        else
            pawncaptures<cB>();
    }

  private:
    cBoard& board;
    cMaterial& material;
    cMovelist& list;
    const unsigned side;
    unsigned ply;
    const U64 occupied, enemy;

    [[gnu::noinline]] void add(unsigned from, unsigned to, unsigned flag, unsigned piece) {
        unsigned f = from, t = to, cap = board.squares[to];
        list.addmove(f, t, cap, flag, 0, ply, piece, board, material);
    }
    [[gnu::noinline]] void addpawn(unsigned from, unsigned to) {
        unsigned f = from, t = to, cap = board.squares[to];
        list.addpawnmove(f, t, cap, side, ply, pawns[side], board, material);
    }

    template <int K> [[gnu::always_inline]] void ray(unsigned from, unsigned piece) {
        const U64 blockers = raymask[K][from] & occupied;
        if (!(blockers & enemy)) return;
        const int at = rayrises[K] ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
        if ((enemy >> at) & 1) add(from, static_cast<unsigned>(squarefrom64[at]), FlagE, piece);
    }

    // Every piece of one slider code, last slot first, its rays in the order of its step list.
    template <int First, int Count> void sliders(unsigned piece) {
        for (unsigned i = material.pcenum[piece]; i >= 1; --i) {
            const unsigned from = material.pcelist[piece][i];
            const U64 lines = Count == 8   ? linereach[0][from] | linereach[1][from]
                              : First == 0 ? linereach[0][from]
                                           : linereach[1][from];
            if (!(lines & enemy)) continue;
            ray<First>(from, piece);
            ray<First + 1>(from, piece);
            ray<First + 2>(from, piece);
            ray<First + 3>(from, piece);
            if constexpr (Count == 8) {
                ray<First + 4>(from, piece);
                ray<First + 5>(from, piece);
                ray<First + 6>(from, piece);
                ray<First + 7>(from, piece);
            }
        }
    }

    // King or knights: with one opponent piece in reach it is the only capture; with more, the steps are
    // taken in the order of the step list.
    void steppers(unsigned piece, const std::array<U64, 128>& reach) {
        for (unsigned i = material.pcenum[piece]; i >= 1; --i) {
            const unsigned from = material.pcelist[piece][i];
            const U64 targets = reach[from] & enemy;
            if (!targets) continue;
            if (!(targets & (targets - 1))) {
                add(from, static_cast<unsigned>(squarefrom64[std::countr_zero(targets)]), FlagE, piece);
                continue;
            }
            for (const int* d = dirPieces[piece]; *d; ++d) {
                const unsigned to = from + *d;
                if (onboard(to) && (targets & sqbit(to))) add(from, to, FlagE, piece);
            }
        }
    }

    template <unsigned Us> void pawncaptures() {
        constexpr unsigned pawn = Us == cW ? pwP : pbP;
        constexpr U64 notfileA = ~0x0101010101010101ULL, notfileH = ~0x8080808080808080ULL;
        const U64 targets = enemy | (onboard(board.enpas) ? sqbit(board.enpas) : 0);
        const U64 own = material.pawnbb[pawn];
        const U64 reach = Us == cW ? ((own & notfileA) << 7) | ((own & notfileH) << 9)
                                   : ((own & notfileA) >> 9) | ((own & notfileH) >> 7);
        if (!(reach & targets)) return;
        const int* dir = dirPawn[pawn];
        for (unsigned i = material.pcenum[pawn]; i >= 1; --i) {
            const unsigned from = material.pcelist[pawn][i];
            if (!(pawnattackfrom[Us ^ 1][from] & targets)) continue;
            for (int j = 0; j < 2; ++j) {
                const unsigned to = from + dir[j];
                if (!onboard(to)) continue;
                if (enemy & sqbit(to))
                    addpawn(from, to);
                else if (to == board.enpas)
                    add(from, to, FlagEP, pawn);
            }
        }
    }
};
} // namespace

void gen_all_moves(cBoard& board, cMaterial& material, cMovelist& list, unsigned hashmove) {
    list.hashmove = hashmove;
    Sink out{list, list.moves[board.ply], list.scores[board.ply]};
    generate<Gen::All>(board, material, out);
    list.movecount[board.ply] = out.n;
}

void gen_all_captures(cBoard& board, cMaterial& material, cMovelist& list) {
    Captures(board, material, list).generate();
}

void gen_perft_moves(cBoard& board, cMaterial& material, cMovelist& list) {
    list.hashmove = NullMove;
    Sink out{list, list.moves[board.ply], list.scores[board.ply]};
    generate<Gen::Unscored>(board, material, out);
    list.movecount[board.ply] = out.n;
}
