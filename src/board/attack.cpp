/*
 * Debug printers for the attack code: each prints an 8x8 grid from the top rank down, one
 * three-wide cell per square.
 */
#include "board/attack.h"

#include <iomanip>
#include <iostream>

void printattboard(unsigned piece, unsigned sq) {
    std::cout << "\n";
    for (int r = 7; r >= 0; --r) {
        for (int f = 0; f < 8; ++f) {
            unsigned cell = fr2sq(f, r);
            // Marks the targets of a piece standing on sq on an empty board: the table is indexed
            // by target minus attacker plus 128, so cell is the target, and sq itself is never
            // marked.
            bool y = cell != sq &&
                     (bitsfromdelta[static_cast<int>(cell) - static_cast<int>(sq) + 128] & pcebits[piece]);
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
