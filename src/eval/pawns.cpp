// Pawn structure: doubled, isolated and passed pawns per colour and phase, cached by pawn key.
#include <bit>
#include <cstdint>

#include "board/bitboards.h"
#include "board/tables.h"
#include "eval/eval.h"

namespace {
struct sPawnScore {
    std::int64_t ope = 0, end = 0;
};

// One colour's pawns: `ahead` holds the squares in front of each pawn on its file, `passmask` the squares
// where an enemy pawn stops it; White's passers count ranks from rank 1, Black's from rank 8.
sPawnScore scorepawns(U64 own, U64 enemy, const U64 (&ahead)[64], const U64 (&passmask)[64], bool white) {
    const U64 all = own | enemy;
    sPawnScore s;
    // Lowest square first, as POP takes them.
    for (U64 left = own; left; left &= left - 1) {
        const int q = std::countr_zero(left);
        if (own & ahead[q]) {
            s.ope -= cEval::doubledopen;
            s.end -= cEval::doubledend;
        }
        if (!(own & isisolated[q])) {
            s.ope -= cEval::isolatedopen;
            s.end -= cEval::isolatedend;
            if (!(all & ahead[q])) {
                s.ope -= cEval::openfileopen;
                s.end -= cEval::openfileend;
            }
        }
        if (!(enemy & passmask[q])) {
            const int r = ranks[squarefrom64[q]];
            const std::int64_t gained = white ? r : rankrev[r];
            s.ope += cEval::passeropen * gained;
            s.end += cEval::passerend * gained;
        }
    }
    return s;
}
} // namespace

void cEval::score_pawn(const cBoard& board, const cMaterial& material, cPawntable& pawntable) {
    if (!pawntable.probe_pawn(pawns[cW], pawns[cB], board.pawnkey))
        score_pawnmiss(board, material, pawntable);
}

void cEval::score_pawnmiss(const cBoard& board, const cMaterial& material, cPawntable& pawntable) {
    const U64 w = material.pawnbb[pwP], b = material.pawnbb[pbP];
    const sPawnScore white = scorepawns(w, b, isfilenorth, whitepassed, true);
    const sPawnScore black = scorepawns(b, w, isfilesouth, blackpassed, false);
    // Out-of-range totals from outside weights wrap to 32 bits.
    pawns[cW][OPE] = static_cast<int>(pawns[cW][OPE] + white.ope);
    pawns[cW][END] = static_cast<int>(pawns[cW][END] + white.end);
    pawns[cB][OPE] = static_cast<int>(pawns[cB][OPE] + black.ope);
    pawns[cB][END] = static_cast<int>(pawns[cB][END] + black.end);
    pawntable.store_pawn(pawns[cW], pawns[cB], board.pawnkey);
}
