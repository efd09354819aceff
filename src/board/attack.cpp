#include "board/attack.h"

#include <iomanip>
#include <iostream>

int bitsfromdelta[256];
int stepfromdelta[256];

void init_attack_tables() {
    for (int i = 0; i < 256; ++i) {
        bitsfromdelta[i] = 0;
        stepfromdelta[i] = 0;
    }
    for (unsigned p = pwN; p <= pbK; ++p) {
        int reach = isslide[p] ? 7 : 1;
        for (const int* d = dirPieces[p]; *d; ++d) {
            for (int k = 1; k <= reach; ++k) {
                int idx = *d * k + 128;
                bitsfromdelta[idx] |= pcebits[p];
                stepfromdelta[idx] = *d;
            }
        }
    }
    for (unsigned p = pwP; p <= pbP; ++p) {
        for (int j = 0; j < 2; ++j) {
            int d = dirPawn[p][j];
            bitsfromdelta[d + 128] |= pcebits[p];
            stepfromdelta[d + 128] = d;
        }
    }
}

void printattboard(unsigned piece, unsigned sq) {
    std::cout << "\n";
    for (int r = 7; r >= 0; --r) {
        for (int f = 0; f < 8; ++f) {
            unsigned cell = fr2sq(f, r);
            bool y = cell != sq && (bitsfromdelta[static_cast<int>(cell) - static_cast<int>(sq) + 128] & pcebits[piece]);
            std::cout << std::setw(3) << (y ? "y" : ".");
        }
        std::cout << "\n";
    }
    std::cout << "\n";
}

void printsquaresatt(const cBoard& board, const cMaterial& material, unsigned side) {
    std::cout << "\n";
    for (int r = 7; r >= 0; --r) {
        for (int f = 0; f < 8; ++f)
            std::cout << std::setw(3) << (isattack(board, material, side, fr2sq(f, r)) ? "a" : ".");
        std::cout << "\n";
    }
    std::cout << "\n";
}
