// The position record: squares, side to move, counters, rights, en passant, keys and the ply of the line.
#pragma once
#include "board/types.h"

class cBoard {
  public:
    unsigned squares[128] = {};
    unsigned side = cW;
    unsigned fifty = 0;
    unsigned castle = 0;
    unsigned enpas = NoEnpas;
    U64 key = 0;
    U64 pawnkey = 0;
    unsigned ply = 0;
    // Accelerating state beside the record: the squares each colour occupies as bitboards (bit squareto64
    // of each square that holds a piece), kept by setpiece, clearboard and the make and take-back
    // functions.
    U64 occupiedby[2] = {};
    // Accelerating state: the squares of each piece code as bitboards (bypiece[pEmpty] stays empty),
    // kept by the same functions as occupiedby.
    U64 bypiece[13] = {};
    // Accelerating state: whether the side to move is in check, once makemove has asked (CheckUnknown
    // until then), and what is known before it asks (see the Check values; kept beside the undo
    // records, so a take-back brings back what the parent knew). Any change through setpiece, setside
    // or clearboard makes it unknown again.
    unsigned checkstate = CheckUnknown;

    void clearboard();
    void setside(unsigned s) {
        side = s;
        checkstate = CheckUnknown;
    }
    void setfifty(unsigned n) { fifty = n; }
    void resetfifty() { fifty = 0; }
    void setenpas(unsigned sq) { enpas = sq; }
    void setpiece(unsigned piece, unsigned sq) {
        squares[sq] = piece;
        checkstate = CheckUnknown;
        const U64 bit = 1ULL << (((sq >> 4) & 7) * 8 + (sq & 7));
        occupiedby[cW] &= ~bit;
        occupiedby[cB] &= ~bit;
        for (U64& b : bypiece)
            b &= ~bit;
        if (piece != pEmpty) {
            occupiedby[(piece & 1) ^ 1] |= bit;
            bypiece[piece] |= bit;
        }
    }
    U64 occupied() const { return occupiedby[cW] | occupiedby[cB]; }
    void setkey(U64 k) { key = k; }
    void setpawnkey(U64 k) { pawnkey = k; }
    // ORs rights in; never clears one.
    void setcastle(unsigned bits) { castle |= bits; }

    void printboard() const;
    void logboard() const;
};

U64 genhashkey(const cBoard& board);
U64 genpawnkey(const cBoard& board);
bool checkkey(const cBoard& board);
