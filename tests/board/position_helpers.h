// Small helpers shared by the board tests: a position set from FEN, captured standard output and
// field-wise comparison of the position records.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "board/fen.h"
#include "testposition.h"

// What the call prints on standard output.
inline std::string captured(const std::function<void()>& call) {
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

inline bool sameboard(const cBoard& a, const cBoard& b) {
    return std::equal(std::begin(a.squares), std::end(a.squares), std::begin(b.squares)) &&
           a.side == b.side && a.fifty == b.fifty && a.castle == b.castle && a.enpas == b.enpas &&
           a.key == b.key && a.pawnkey == b.pawnkey && a.ply == b.ply;
}

inline bool samematerial(const cMaterial& a, const cMaterial& b) {
    for (int p = 0; p < 13; ++p)
        if (!std::equal(std::begin(a.pcelist[p]), std::end(a.pcelist[p]), std::begin(b.pcelist[p])))
            return false;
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
