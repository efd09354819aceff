// Piece lists, counts, material and piece-square sums and pawn bitboards kept beside a cBoard.
#pragma once
#include "board/tables.h"
#include "board/types.h"

class cMaterial {
  public:
    unsigned pcelist[13][11] = {};
    unsigned pcenum[13] = {};
    unsigned bigpieces[2] = {};
    unsigned material[2] = {};
    int psqope[2] = {};
    int psqend[2] = {};
    U64 pawnbb[3] = {};

    // [piece][sq] opening value, [piece][128 + sq] endgame value.
    static int psqt[13][256];

    void clearpcelists();
    void setpiecelists(const unsigned* squares);

    void addpiece(const unsigned& piece, const unsigned& sq) {
        unsigned n = ++pcenum[piece];
        pcelist[piece][n] = sq;
        material[iscolour[piece]] += piecevals[piece];
        bigpieces[iscolour[piece]] += isbigpiece[piece];
    }
    void removepiece(const unsigned& piece, const unsigned& sq) {
        unsigned n = pcenum[piece];
        for (unsigned i = 1; i <= n; ++i) {
            if (pcelist[piece][i] == sq) {
                pcelist[piece][i] = pcelist[piece][n];
                pcelist[piece][n] = 0;
                pcenum[piece] = n - 1;
                material[iscolour[piece]] -= piecevals[piece];
                bigpieces[iscolour[piece]] -= isbigpiece[piece];
                return;
            }
        }
        removefailed(piece, sq);
    }
    void movepiece(const unsigned& piece, const unsigned& from, const unsigned& to) {
        unsigned n = pcenum[piece];
        for (unsigned i = 1; i <= n; ++i) {
            if (pcelist[piece][i] == from) {
                pcelist[piece][i] = to;
                return;
            }
        }
    }
    void addpsqt(const unsigned& piece, const unsigned& sq) {
        psqope[iscolour[piece]] += psqt[piece][sq];
        psqend[iscolour[piece]] += psqt[piece][128 + sq];
    }
    void removepsqt(const unsigned& piece, const unsigned& sq) {
        psqope[iscolour[piece]] -= psqt[piece][sq];
        psqend[iscolour[piece]] -= psqt[piece][128 + sq];
    }
    void movepsqt(const unsigned& piece, const unsigned& from, const unsigned& to) {
        psqope[iscolour[piece]] += psqt[piece][to] - psqt[piece][from];
        psqend[iscolour[piece]] += psqt[piece][128 + to] - psqt[piece][128 + from];
    }

    bool drawmaterial() const;
    void printmaterial() const;
    static void init_psqt();

  private:
    void removefailed(unsigned piece, unsigned sq) const;
};

class cBoard;
// Debug self-check: keys, side and every material field recomputed from the squares.
bool position_check(const cBoard& board, const cMaterial& material);
