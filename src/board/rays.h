// Ray masks over the occupancy bitboard: the first piece along a line is one mask and one bit scan away.
// Bit i of a bitboard is the square whose squareto64 index is i, as for the pawn bitboards.
#pragma once
#include <array>
#include <bit>

#include "board/tables.h"
#include "board/types.h"

// The eight line directions, indexed in the order of dirQ: rook steps 0-3, bishop steps 4-7.
inline constexpr int raysteps[8] = {-1, 1, 16, -16, 15, 17, -17, -15};
// Directions whose step raises the square index, so that the nearest square is the lowest bit.
inline constexpr bool rayrises[8] = {false, true, true, false, true, true, false, false};
// The direction index of a piece's step list entry k: bishops use 4-7, rooks 0-3, queens 0-7.
inline constexpr int rayfirst[13] = {0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0, 0};

inline constexpr U64 sqbit(unsigned sq) { return 1ULL << squareto64[sq]; }

namespace detail {
struct RayTables {
    // mask[k][sq]: the squares from sq + step out to the board's edge, sq itself excluded.
    std::array<std::array<U64, 128>, 8> mask{};
    // For a square difference (target - attacker + 128) along a line: that line's direction index.
    std::array<unsigned char, 256> dirfromdelta{};
    // pawnfrom[side][sq]: the squares from which a pawn of side attacks sq (and so the squares that a
    // pawn of the other side attacks from sq).
    std::array<std::array<U64, 128>, 2> pawnfrom{};
    // The squares a knight and a king reach from each square.
    std::array<U64, 128> knight{}, king{};
    // The squares a rook (0) and a bishop (1) reach from each square on an empty board.
    std::array<std::array<U64, 128>, 2> lines{};
};

constexpr RayTables makeraytables() {
    RayTables t;
    for (int k = 0; k < 8; ++k) {
        const int step = raysteps[k];
        for (int sq = 0; sq < 128; ++sq) {
            if (!onboard(sq)) continue;
            U64 m = 0;
            for (int to = sq + step; to >= 0 && to < 128 && onboard(to); to += step)
                m |= 1ULL << squareto64[to];
            t.mask[k][sq] = m;
            t.lines[k < 4 ? 0 : 1][sq] |= m;
        }
        for (int n = 1; n <= 7; ++n)
            t.dirfromdelta[step * n + 128] = static_cast<unsigned char>(k);
    }
    for (int sq = 0; sq < 128; ++sq) {
        if (!onboard(sq)) continue;
        for (int j = 0; j < 8; ++j) {
            const int n = sq + dirN[j], k = sq + dirQ[j];
            if (n >= 0 && n < 128 && onboard(n)) t.knight[sq] |= 1ULL << squareto64[n];
            if (k >= 0 && k < 128 && onboard(k)) t.king[sq] |= 1ULL << squareto64[k];
        }
        for (int side = 0; side < 2; ++side) {
            const int* dir = side == 0 ? dirwP : dirbP;
            for (int j = 0; j < 2; ++j) {
                const int from = sq - dir[j];
                if (from >= 0 && from < 128 && onboard(from))
                    t.pawnfrom[side][sq] |= 1ULL << squareto64[from];
            }
        }
    }
    return t;
}

inline constexpr RayTables raytables = makeraytables();
} // namespace detail

inline constexpr const auto& raymask = detail::raytables.mask;
inline constexpr const auto& dirfromdelta = detail::raytables.dirfromdelta;
inline constexpr const auto& pawnattackfrom = detail::raytables.pawnfrom;
inline constexpr const auto& knightreach = detail::raytables.knight;
inline constexpr const auto& kingreach = detail::raytables.king;
inline constexpr const auto& linereach = detail::raytables.lines;

// The 0x88 square of the nearest piece in a non-empty set of squares along direction k.
template <int K> inline unsigned nearest(U64 set) {
    return squarefrom64[rayrises[K] ? std::countr_zero(set) : 63 - std::countl_zero(set)];
}

// The squares strictly between two squares on the line of direction k from `from` to `to`.
inline U64 between(unsigned from, unsigned to, unsigned k) {
    // Opposite directions: -1/1, 16/-16, 15/-15, 17/-17.
    constexpr unsigned char opposite[8] = {1, 0, 3, 2, 7, 6, 5, 4};
    return raymask[k][from] & raymask[opposite[k]][to];
}
