// Per-ply move lists with their ordering scores, and the ordering memory of the search.
#pragma once
#include "board/attack.h"
#include "board/board.h"
#include "board/material.h"
#include "board/tables.h"
#include "board/types.h"

// Counts of which rule in ordermove or ordercapture scored each move; resetstats clears them, and
// says_stats logs all but ep and castle.
struct sOrderStats {
    unsigned killer1 = 0, killer2 = 0, histab = 0, matekiller = 0, capture = 0, badcapture = 0, hashmove = 0,
             qprom = 0, minorprom = 0, ep = 0, castle = 0;
};

// Ordering tables by squareto64 (a1 = 0), one for both colours.
extern const int orderpawn[64];
extern const int orderknight[64];
extern const int orderbishop[64];
extern const int orderrook[64];
extern const int orderkingmid[64];
extern const int orderkingend[64];
extern const int* const midordertab[13];
extern const int* const endordertab[13];
extern const int equalcap[13];

class cMovelist {
  public:
    tMove moves[MaxPly][MaxMoves];
    unsigned movecount[MaxPly];
    int scores[MaxPly][MaxMoves];
    unsigned histabmax;
    // Indexed by piece code and 0x88 square, raised by scoremove.
    unsigned histab[13][128];
    tMove killer1[MaxPly];
    tMove killer2[MaxPly];
    tMove matekiller[MaxPly];
    tMove hashmove;
    sOrderStats stats;
    const int* curordertab;
    bool usehistab, usemvvlva, usekiller, usehashmove, usematekiller;

    cMovelist();
    void init_opt();
    void resethistab();
    void resetstats() { stats = sOrderStats{}; }
    void resetkillers();

    void addmove(unsigned& from, unsigned& to, unsigned& captured, const unsigned& flag,
                 const unsigned& promoted, unsigned& ply, unsigned piece, cBoard& board,
                 cMaterial& material) {
        // The move word: from in the low seven bits, to shifted by 7, the flag or-ed in as given,
        // the captured code at bit 16 and the promoted code at bit 20.
        const tMove move = from | (to << 7) | flag | (captured << 16) | (promoted << 20);
        const unsigned n = movecount[ply];
        moves[ply][n] = move;
        scores[ply][n] = -200;
        ordermove(move, captured, flag, promoted, ply, piece, board, &scores[ply][n], material);
        movecount[ply] = n + 1;
    }

    void addpawnmove(unsigned& from, unsigned& to, unsigned& captured, unsigned side, unsigned& ply,
                     unsigned piece, cBoard& board, cMaterial& material) {
        // A pawn leaving rank index 6 (White) or 1 (Black) promotes, so one move becomes four,
        // queen first; base turns each white code into the black one.
        if ((side == cW && ranks[from] == 6) || (side == cB && ranks[from] == 1)) {
            const unsigned base = side == cW ? 0 : 1;
            for (unsigned prom : {pwQ + base, pwN + base, pwR + base, pwB + base})
                addmove(from, to, captured, FlagE, prom, ply, piece, board, material);
        } else {
            addmove(from, to, captured, FlagE, 0, ply, piece, board, material);
        }
    }

    void ordermove(tMove move, unsigned& captured, const unsigned& flag, const unsigned& promoted,
                   unsigned& ply, unsigned piece, cBoard& board, int* score, cMaterial& material) {
        // The tests run in priority order and the first match fixes the score: hash move, mate
        // killer, captures through ordercapture, en passant, promotions, killers, castling, and
        // last the table delta for quiet moves. A capture that is also a killer therefore gets its
        // capture score.
        if (move == hashmove && usehashmove) {
            *score = 2600000;
            ++stats.hashmove;
        } else if (usematekiller && move == matekiller[ply]) {
            *score = 2500000;
            ++stats.matekiller;
        } else if (captured != 0 && usemvvlva) {
            *score = ordercapture(move, board, material);
        } else if (flag == FlagEP) {
            *score = 1700000;
            ++stats.ep;
        } else if (promoted != 0) {
            if (promoted == pwQ || promoted == pbQ) {
                *score = 2200000;
                ++stats.qprom;
            } else {
                *score = 900000;
                ++stats.minorprom;
            }
        } else if (usekiller && move == killer1[ply]) {
            *score = 1500000;
            ++stats.killer1;
        } else if (usekiller && move == killer2[ply]) {
            *score = 1300000;
            ++stats.killer2;
        } else if (flag == FlagCA) {
            *score = files[TO(move)] == 2 ? 1000000 : 1100000;
            ++stats.castle;
        } else {
            const int* const* tabs =
                material.material[cW] + material.material[cB] > 7776 ? midordertab : endordertab;
            curordertab = tabs[piece];
            *score = curordertab[squareto64[TO(move)]] - curordertab[squareto64[FROM(move)]];
            ++stats.histab;
        }
    }

    int ordercapture(tMove move, cBoard& board, cMaterial& material) {
        // A capturing promotion is scored by its promoted piece alone: 2300000 for a queen, 900000
        // for any other, counted as a bad capture.
        const unsigned promoted = PROMOTED(move);
        if (promoted != 0) {
            if (promoted == pwQ || promoted == pbQ) {
                ++stats.capture;
                return 2300000;
            }
            ++stats.badcapture;
            return 900000;
        }
        const unsigned attacker = board.squares[FROM(move)];
        const unsigned victim = board.squares[TO(move)];
        // The move is not yet made, so squares[to] still holds the victim. For example, a pawn
        // taking a rook scores 2400000 plus the rook's value minus the pawn's.
        const int d = piecevals[victim] - piecevals[attacker];
        if (d > 0) {
            ++stats.capture;
            return 2400000 + d;
        }
        if (d < 0) {
            // The attacker is worth more than the victim. If the opponent attacks the square, the
            // capture sinks to 1; otherwise it gets 1600000, just under en passant.
            if (isattack(board, material, board.side ^ 1, TO(move))) {
                ++stats.badcapture;
                return 1;
            }
            ++stats.capture;
            return 1600000;
        }
        ++stats.capture;
        return equalcap[attacker];
    }

    void score_killer(tMove move, int score, unsigned ply) {
        // A score above MateBound keeps the move as the mate killer whatever its kind. Otherwise,
        // only moves whose bits 14 and 16 to 19 (the captured code) are clear become killers.
        if (score > MateBound) {
            matekiller[ply] = move;
        } else if ((move & 0xF4000) == 0) {
            if (move == killer1[ply]) {
                killer2[ply] = move;
            } else {
                // A new killer pushes the old first killer into the second slot.
                killer2[ply] = killer1[ply];
                killer1[ply] = move;
            }
        }
    }

    void scoremove(tMove move, unsigned depth, unsigned piece) {
        // The entry grows by the depth, and histabmax follows the largest entry.
        unsigned& h = histab[piece][TO(move)];
        h += depth;
        if (h > histabmax) histabmax = h;
    }

    void says_stats() const;
    void printmovelist(unsigned& ply) const;
    void printatplymovelist(unsigned ply) const;
};
