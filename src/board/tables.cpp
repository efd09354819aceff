/*
 * Holds the tables that need storage at run time: the square names, built during static
 * initialisation, and the per-piece colour, slider and big-piece arrays, which stay zero until
 * init_piece_matrices runs. Also reads files, ranks and squares from text.
 */
#include "board/tables.h"

#include <iostream>

int iscolour[13];
int isslide[13];
int isbigpiece[13];

const std::array<std::string, 128> sqrstr = [] {
    std::array<std::string, 128> a;
    for (unsigned s = 0; s < 128; ++s) {
        if (s & 0x88) {
            a[s] = std::string(1, '?');
        } else {
            // The low three bits give the file and the high nibble the rank: 0x34 gives "e4".
            a[s] = std::string{static_cast<char>('a' + (s & 7)), static_cast<char>('1' + (s >> 4))};
        }
    }
    return a;
}();

void init_piece_matrices() {
    for (unsigned p = 0; p < 13; ++p) {
        iscolour[p] = cNone;
        isslide[p] = 0;
        isbigpiece[p] = 0;
    }
    // Odd codes are white; sliders are codes 5-10 (bishops, rooks, queens), big pieces 3-10 (all
    // but pawns and kings).
    for (unsigned p = 1; p < 13; ++p) {
        iscolour[p] = (p & 1) ? cW : cB;
        isslide[p] = (p >= pwB && p <= pbQ) ? 1 : 0;
        isbigpiece[p] = (p >= pwN && p <= pbQ) ? 1 : 0;
    }
}

std::string printsquare(unsigned sq) { return sqrstr[sq & 127]; }

unsigned chartofile(char c) {
    if (c >= 'a' && c <= 'h') return static_cast<unsigned>(c - 'a');
    std::cout << "file error " << c << " ";
    // 9 lies outside 0-7, so callers can tell the error from a file, which is also printed.
    return 9;
}

unsigned chartorank(char c) {
    if (c >= '1' && c <= '8') return static_cast<unsigned>(c - '1');
    std::cout << "rank error " << c << " ";
    return 9;
}

unsigned str2sq(std::string text) {
    if (text.size() < 2) return 128;
    // The size test passes over the "?" names of off-board squares; only the first two characters
    // are compared, case-sensitively.
    for (unsigned s = 0; s < 128; ++s) {
        const std::string& name = sqrstr[s];
        if (name.size() >= 2 && name[0] == text[0] && name[1] == text[1]) return s;
    }
    return 128;
}
