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

    // Accelerating state beside the lists: the slot of the piece on each square in its code's list, so
    // that removing or moving a piece needs no search. Valid for the squares that hold a piece.
    unsigned char listslot[128] = {};

    // The colour of a piece code (odd codes are white); never asked for pEmpty.
    static constexpr unsigned colourof(unsigned piece) { return (piece & 1) ^ 1; }

    void addpiece(const unsigned& piece, const unsigned& sq) {
        const unsigned n = ++pcenum[piece];
        pcelist[piece][n] = sq;
        listslot[sq] = static_cast<unsigned char>(n);
        material[colourof(piece)] += piecevals[piece];
        bigpieces[colourof(piece)] += isbigpiece[piece];
    }
    void removepiece(const unsigned& piece, const unsigned& sq) {
        const unsigned n = pcenum[piece];
        unsigned i = findslot(piece, sq);
        if (i == 0) {
            removefailed(piece, sq);
            return;
        }
        const unsigned last = pcelist[piece][n];
        pcelist[piece][i] = last;
        listslot[last] = static_cast<unsigned char>(i);
        pcelist[piece][n] = 0;
        pcenum[piece] = n - 1;
        material[colourof(piece)] -= piecevals[piece];
        bigpieces[colourof(piece)] -= isbigpiece[piece];
    }
    void movepiece(const unsigned& piece, const unsigned& from, const unsigned& to) {
        const unsigned i = findslot(piece, from);
        if (i == 0) return;
        pcelist[piece][i] = to;
        listslot[to] = static_cast<unsigned char>(i);
    }
    // movepiece for a piece known to stand on `from`: make and take-back, which keep the lists, the slot
    // map and the board in step, move pieces without the search for the slot.
    void shiftpiece(unsigned piece, unsigned from, unsigned to) {
        const unsigned i = listslot[from];
        pcelist[piece][i] = to;
        listslot[to] = static_cast<unsigned char>(i);
    }
    void addpsqt(const unsigned& piece, const unsigned& sq) {
        psqope[colourof(piece)] += psqt[piece][sq];
        psqend[colourof(piece)] += psqt[piece][128 + sq];
    }
    void removepsqt(const unsigned& piece, const unsigned& sq) {
        psqope[colourof(piece)] -= psqt[piece][sq];
        psqend[colourof(piece)] -= psqt[piece][128 + sq];
    }
    void movepsqt(const unsigned& piece, const unsigned& from, const unsigned& to) {
        // Both differences are read before either sum is written.
        const int* t = psqt[piece];
        const int ope = t[to] - t[from], end = t[128 + to] - t[128 + from];
        psqope[colourof(piece)] += ope;
        psqend[colourof(piece)] += end;
    }

    bool drawmaterial() const;
    void printmaterial() const;
    static void init_psqt();

  private:
    // The first slot 1 .. n of the piece's list that holds sq, 0 when none does. The slot map answers at
    // once; the scan covers a record whose lists were written without it.
    unsigned findslot(unsigned piece, unsigned sq) const {
        const unsigned n = pcenum[piece];
        const unsigned i = listslot[sq];
        if (i - 1 < n && pcelist[piece][i] == sq) [[likely]]
            return i;
        for (unsigned j = 1; j <= n; ++j)
            if (pcelist[piece][j] == sq) return j;
        return 0;
    }
    void removefailed(unsigned piece, unsigned sq) const;
};

class cBoard;
// Debug self-check: keys, side and every material field recomputed from the squares.
bool position_check(const cBoard& board, const cMaterial& material);
