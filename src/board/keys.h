// Fixed Zobrist key tables. Opening books store keys made from them, so they never change.
#pragma once
#include <array>

#include "board/types.h"

namespace detail {
// splitmix64 with a fixed seed: the same keys in every build and run.
constexpr U64 splitmix(U64& state) {
    U64 z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

struct KeyTables {
    U64 piece[16][128]{};
    U64 side[2]{};
    U64 castle[16]{};
    U64 enpas[128]{};
};

constexpr KeyTables makekeys() {
    KeyTables k;
    U64 state = 0x4B657374726D3031ULL;
    for (auto& row : k.piece)
        for (auto& v : row) v = splitmix(state);
    for (auto& v : k.castle) v = splitmix(state);
    for (auto& v : k.enpas) v = splitmix(state);
    k.side[0] = 0xC28AA00D1EC289C3ULL;
    k.side[1] = 0xBAB9BE76CA382A31ULL;
    k.castle[0] = 0x562AE305F6BB42B0ULL;
    k.castle[15] = 0x0ED161DB1DC949A9ULL;
    return k;
}

inline constexpr KeyTables keytables = makekeys();
} // namespace detail

inline constexpr const auto& piece_hash_keys = detail::keytables.piece;
inline constexpr const auto& side_hash_keys = detail::keytables.side;
inline constexpr const auto& castle_hash_keys = detail::keytables.castle;
inline constexpr const auto& enpas_hash_keys = detail::keytables.enpas;
