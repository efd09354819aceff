// What the searcher's compute does: one value at a time, tested as bits.
#pragma once

enum : unsigned {
    SearchPerftSingle = 1,
    SearchPerftFile = 2,
    SearchPonder = 8,
    SearchInfinite = 16,
    SearchNormal = 32
};
