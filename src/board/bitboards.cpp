/*
 * Fills the global pawn-mask tables at start-up and supplies bit scans; bit i is rank i/8, file
 * i%8. init_bitboards must run before any mask is read, and init_masks depends on setter and
 * clearer being filled first, which is why they come first in init_bitboards.
 */
#include "board/bitboards.h"

#include <iostream>

U64 setter[64];
U64 clearer[64];
U64 rank_masks[8];
U64 file_masks[8];
U64 clear_above[64];
U64 clear_below[64];
U64 isfilenorth[64];
U64 isfilesouth[64];
U64 isisolated[64];
U64 whitepassed[64];
U64 blackpassed[64];

namespace {
// Folded-multiply bit scan table: each single-bit input maps to its own index, the empty board to 63.
constexpr int BitTable11[64] = {63, 30, 3,  32, 25, 41, 22, 33, 15, 50, 42, 13, 11, 53, 19, 34,
                                61, 29, 2,  51, 21, 43, 45, 10, 18, 47, 1,  54, 9,  57, 0,  35,
                                62, 31, 40, 4,  49, 5,  52, 26, 60, 6,  23, 44, 46, 27, 56, 16,
                                7,  39, 48, 24, 59, 14, 12, 55, 38, 28, 58, 20, 37, 17, 36, 8};

// x has the lowest set bit of b and every bit below it set; its two 32-bit halves are folded
// together, multiplied, and the top six bits of the product index the table.
inline int foldindex(U64 b) {
    U64 x = b ^ (b - 1);
    unsigned fold = static_cast<unsigned>((x & 0xffffffffULL) ^ (x >> 32));
    return BitTable11[(fold * 0x783A9B23u) >> 26];
}
} // namespace

void init_bitboards() {
    init_clearer();
    init_setter();
    init_masks();
}

void init_setter() {
    for (int i = 0; i < 64; ++i) setter[i] = 1ULL << i;
}

void init_clearer() {
    for (int i = 0; i < 64; ++i) clearer[i] = ~(1ULL << i);
}

void init_masks() {
    for (int r = 0; r < 8; ++r) rank_masks[r] = 0xFFULL << (8 * r);
    for (int f = 0; f < 8; ++f) file_masks[f] = 0x0101010101010101ULL << f;
    // clear_above[i] keeps bits 0 to i, and clear_below[i] keeps bits i+1 to 63.
    for (int i = 0; i < 64; ++i) {
        U64 b = ~0ULL;
        for (int j = i + 1; j < 64; ++j) b &= clearer[j];
        clear_above[i] = b;
        U64 c = 0;
        for (int j = i + 1; j < 64; ++j) c |= setter[j];
        clear_below[i] = c;
    }
    // The squares ahead on the same file: for i = 12 this is bits 20, 28, ..., 60, while
    // isfilesouth[12] is bit 4 alone.
    for (int i = 0; i < 64; ++i) isfilenorth[i] = file_masks[i % 8] & clear_below[i] & clearer[i];
    for (int i = 0; i < 64; ++i) isfilesouth[i] = file_masks[i % 8] & clear_above[i] & clearer[i];
    // The whole of each neighbouring file, every rank included; a square on the edge file gets
    // only one neighbour file.
    for (int i = 0; i < 64; ++i) {
        int f = i % 8;
        U64 m = 0;
        if (f > 0) m |= file_masks[f - 1];
        if (f < 7) m |= file_masks[f + 1];
        isisolated[i] = m;
    }
    for (int i = 0; i < 64; ++i) {
        int r = i / 8, f = i % 8;
        whitepassed[i] = 0;
        blackpassed[i] = 0;
        // Only ranks 1 to 5 get a white mask: from rank 6 the squares ahead lie on the last rank,
        // where no pawn stands, so an empty mask gives the same answer; black mirrors this with
        // ranks 2 to 6.
        if (r >= 1 && r <= 5) {
            U64 m = isfilenorth[i];
            if (f != 0) m |= isfilenorth[i - 1];
            if (f != 7) m |= isfilenorth[i + 1];
            whitepassed[i] = m;
        }
        if (r >= 2 && r <= 6) {
            U64 m = isfilesouth[i];
            if (f != 0) m |= isfilesouth[i - 1];
            if (f != 7) m |= isfilesouth[i + 1];
            blackpassed[i] = m;
        }
    }
}

int POP(U64& bb) {
    int idx = foldindex(bb);
    bb &= bb - 1;
    return idx;
}

int LSB(U64 bb) { return foldindex(bb); }

int MSB(U64 bb) {
    int result = 0;
    if (bb > 0xFFFFFFFFULL) { bb >>= 32; result += 32; }
    if (bb > 0xFFFFULL) { bb >>= 16; result += 16; }
    if (bb > 0xFFULL) { bb >>= 8; result += 8; }
    if (bb > 0xFULL) { bb >>= 4; result += 4; }
    // bb is at most 15 here, and the last step takes the two-bit field of the packed constant that
    // it selects.
    return result + static_cast<int>((0xFFFFAA50u >> (2 * bb)) & 3);
}

void printbitboard(U64 bb) {
    std::cout << "\n";
    for (int i = 0; i < 64; ++i) {
        if (i % 8 == 0) std::cout << "\n";
        std::cout << ((bb >> i) & 1 ? "x" : "-");
    }
    std::cout << "\n";
}
