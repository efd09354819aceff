// Is a square attacked by a side, and is a side in check; driven by tables indexed by square difference.
#pragma once
#include "board/board.h"
#include "board/material.h"

extern int bitsfromdelta[256];
extern int stepfromdelta[256];

void init_attack_tables();

inline bool isattack(const cBoard& board, const cMaterial& material, const unsigned& side, unsigned sq) {
    for (unsigned c : sliders[side]) {
        const int bit = pcebits[c];
        for (unsigned i = material.pcenum[c]; i >= 1; --i) {
            const unsigned s = material.pcelist[c][i];
            const int idx = static_cast<int>(sq) - static_cast<int>(s) + 128;
            if (bitsfromdelta[idx] & bit) {
                const int step = stepfromdelta[idx];
                unsigned t = s + step;
                while (onboard(t)) {
                    if (t == sq) return true;
                    if (board.squares[t] != pEmpty) break;
                    t += step;
                }
            }
        }
    }
    for (unsigned c : nonattsliders[side]) {
        const int bit = pcebits[c];
        for (unsigned i = material.pcenum[c]; i >= 1; --i) {
            const unsigned s = material.pcelist[c][i];
            if (bitsfromdelta[static_cast<int>(sq) - static_cast<int>(s) + 128] & bit) return true;
        }
    }
    return false;
}

inline bool incheck(const cBoard& board, const cMaterial& material, unsigned side) {
    return isattack(board, material, side ^ 1, material.pcelist[kings[side]][1]);
}

void printattboard(unsigned piece, unsigned sq);
void printsquaresatt(const cBoard& board, const cMaterial& material, unsigned side);
