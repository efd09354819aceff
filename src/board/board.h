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

    void clearboard();
    void setside(unsigned s) { side = s; }
    void setfifty(unsigned n) { fifty = n; }
    void resetfifty() { fifty = 0; }
    void setenpas(unsigned sq) { enpas = sq; }
    void setpiece(unsigned piece, unsigned sq) { squares[sq] = piece; }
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
