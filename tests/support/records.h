// Field-by-field comparison of the position records, for tests that a record is kept, restored or
// rebuilt exactly.
#pragma once
#include <algorithm>
#include <iterator>
#include <type_traits>

#include "board/board.h"
#include "board/history.h"
#include "board/material.h"

inline bool sameboard(const cBoard& a, const cBoard& b) {
    return std::equal(std::begin(a.squares), std::end(a.squares), std::begin(b.squares)) &&
           a.side == b.side && a.fifty == b.fifty && a.castle == b.castle && a.enpas == b.enpas &&
           a.key == b.key && a.pawnkey == b.pawnkey && a.ply == b.ply;
}

// How the piece lists are compared: slot by slot, or each as a set (a piece that a take-back puts
// back stands last in its list).
enum class PieceLists { InOrder, AsSets };

inline bool samematerial(const cMaterial& a, const cMaterial& b, PieceLists lists = PieceLists::InOrder) {
    for (int p = 0; p < 13; ++p) {
        if (lists == PieceLists::InOrder) {
            if (!std::equal(std::begin(a.pcelist[p]), std::end(a.pcelist[p]), std::begin(b.pcelist[p])))
                return false;
            continue;
        }
        // Slot 0 is no entry; the slots past the count hold 0, so sorted lists compare as sets.
        constexpr std::size_t slots = std::extent_v<decltype(cMaterial::pcelist), 1>;
        unsigned x[slots], y[slots];
        std::copy(std::begin(a.pcelist[p]), std::end(a.pcelist[p]), x);
        std::copy(std::begin(b.pcelist[p]), std::end(b.pcelist[p]), y);
        std::sort(std::begin(x) + 1, std::end(x));
        std::sort(std::begin(y) + 1, std::end(y));
        if (!std::equal(std::begin(x), std::end(x), std::begin(y))) return false;
    }
    return std::equal(std::begin(a.pcenum), std::end(a.pcenum), std::begin(b.pcenum)) &&
           std::equal(std::begin(a.bigpieces), std::end(a.bigpieces), std::begin(b.bigpieces)) &&
           std::equal(std::begin(a.material), std::end(a.material), std::begin(b.material)) &&
           std::equal(std::begin(a.psqope), std::end(a.psqope), std::begin(b.psqope)) &&
           std::equal(std::begin(a.psqend), std::end(a.psqend), std::begin(b.psqend)) &&
           std::equal(std::begin(a.pawnbb), std::end(a.pawnbb), std::begin(b.pawnbb));
}

inline bool samehistory(const cHistory& a, const cHistory& b) {
    if (a.count != b.count) return false;
    for (unsigned i = 0; i < MaxHistory; ++i) {
        const sUndo &x = a.entries[i], &y = b.entries[i];
        if (x.move != y.move || x.captured != y.captured || x.castle != y.castle || x.enpas != y.enpas ||
            x.fifty != y.fifty || x.key != y.key || x.pawnkey != y.pawnkey)
            return false;
    }
    return true;
}
