// Is a square attacked by a side, and is a side in check; driven by tables indexed by square difference.
#pragma once
#include <array>
#include <bit>

#include "board/board.h"
#include "board/material.h"
#include "board/rays.h"
#include "board/tables.h"

namespace detail {
// For every square difference (target - attacker + 128): the pcebits of the piece kinds that reach it on an
// empty board, and the unit step that leads there. Pieces first (knight to king), then the pawns' two
// capture steps; every difference has only one unit step, so the filling order does not matter.
struct DeltaTables {
    std::array<int, 256> bits{};
    std::array<int, 256> step{};
};

constexpr DeltaTables makedeltatables() {
    DeltaTables t;
    for (unsigned p = pwN; p <= pbK; ++p) {
        const int reach = (p >= pwB && p <= pbQ) ? 7 : 1;
        for (const int* d = dirPieces[p]; *d; ++d) {
            for (int k = 1; k <= reach; ++k) {
                t.bits[*d * k + 128] |= pcebits[p];
                t.step[*d * k + 128] = *d;
            }
        }
    }
    for (unsigned p = pwP; p <= pbP; ++p) {
        for (int j = 0; j < 2; ++j) {
            const int d = dirPawn[p][j];
            t.bits[d + 128] |= pcebits[p];
            t.step[d + 128] = d;
        }
    }
    return t;
}

inline constexpr DeltaTables deltatables = makedeltatables();
} // namespace detail

inline constexpr const std::array<int, 256>& bitsfromdelta = detail::deltatables.bits;
inline constexpr const std::array<int, 256>& stepfromdelta = detail::deltatables.step;

// The tables above are built by the compiler; kept so that the start-up sequence reads as one list.
inline void init_attack_tables() {}

// Pawns, knights and the king by their bitboards and the squares they reach, and each bishop, rook and
// queen on a line through sq by the occupancy strictly between it and sq. The piece on sq itself is
// never looked at; only squares strictly between a slider and sq block it.
inline bool isattack(const cBoard& board, const cMaterial& material, const unsigned& side, unsigned sq) {
    if (material.pawnbb[pwP + side] & pawnattackfrom[side][sq]) return true;
    const U64* const bb = board.bypiece;
    if ((knightreach[sq] & bb[pwN + side]) || (kingreach[sq] & bb[pwK + side])) return true;
    const U64 queens = bb[pwQ + side];
    U64 sliders =
        ((bb[pwR + side] | queens) & linereach[0][sq]) | ((bb[pwB + side] | queens) & linereach[1][sq]);
    if (!sliders) return false;
    const U64 occupied = board.occupied();
    do {
        const unsigned s = static_cast<unsigned>(squarefrom64[std::countr_zero(sliders)]);
        if (!(between(s, sq, dirfromdelta[sq - s + 128]) & occupied)) return true;
        sliders &= sliders - 1;
    } while (sliders);
    return false;
}

inline bool incheck(const cBoard& board, const cMaterial& material, unsigned side) {
    return isattack(board, material, side ^ 1, material.pcelist[kings[side]][1]);
}

void printattboard(unsigned piece, unsigned sq);
void printsquaresatt(const cBoard& board, const cMaterial& material, unsigned side);
