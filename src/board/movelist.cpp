/*
 * Holds the static tables that cMovelist::ordermove reads to score moves, plus the cMovelist
 * set-up, reset and print routines. A quiet move scores the entry of its piece's table at the
 * to-square minus the entry at the from-square. midordertab or endordertab picks that table by
 * piece code, depending on how much material is left. equalcap scores captures between pieces of
 * equal value. The constructor clears the history table, options, killers, stats, hash move and
 * counts before any list is built.
 */
#include "board/movelist.h"

#include <iostream>

#include "board/log.h"
#include "board/moveprint.h"

// Tables are written from rank 1 (a1..h1) up to rank 8 so that index i is squareto64.
const int orderpawn[64] = {
    0,   0,   0,   0,   0,   0,   0,   0,   //
    10,  10,  10,  10,  10,  10,  10,  10,  //
    20,  20,  20,  20,  20,  20,  20,  20,  //
    30,  30,  30,  30,  30,  30,  30,  30,  //
    40,  40,  40,  40,  40,  40,  40,  40,  //
    60,  60,  60,  60,  60,  60,  60,  60,  //
    80,  80,  80,  80,  80,  80,  80,  80,  //
    100, 100, 100, 100, 100, 100, 100, 100};
// Worked number: a knight from g1 (index 6, value 10) to f3 (index 21, value 50) scores 50 - 10 =
// 40, while a knight going from the centre to the rim scores below zero.
const int orderknight[64] = {
    0,  10, 10, 10, 10, 10, 10, 0,  //
    10, 15, 30, 30, 30, 30, 15, 10, //
    10, 20, 50, 50, 50, 50, 20, 10, //
    10, 20, 50, 80, 80, 50, 20, 10, //
    10, 20, 50, 80, 80, 50, 20, 10, //
    10, 20, 50, 50, 50, 50, 20, 10, //
    10, 15, 30, 30, 30, 30, 15, 10, //
    0,  10, 10, 10, 10, 10, 10, 0};
const int orderbishop[64] = {
    80, 60, 50, 30, 30, 50, 60, 80, //
    60, 80, 60, 50, 50, 60, 80, 60, //
    50, 60, 80, 60, 60, 80, 60, 50, //
    30, 50, 60, 80, 80, 60, 50, 30, //
    30, 50, 60, 80, 80, 60, 50, 30, //
    50, 60, 80, 60, 60, 80, 60, 50, //
    60, 80, 60, 50, 50, 60, 80, 60, //
    80, 60, 50, 30, 30, 50, 60, 80};
const int orderrook[64] = {
    10, 10, 10, 20, 20, 10, 10, 10, //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    20, 20, 20, 20, 20, 20, 20, 20, //
    80, 80, 80, 80, 80, 80, 80, 80, //
    40, 40, 40, 40, 40, 40, 40, 40};
const int orderkingmid[64] = {
    80, 80, 80, 40, 40, 70, 80, 40, //
    20, 20, 20, 10, 10, 20, 20, 20, //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0};
const int orderkingend[64] = {
    0,  10, 20, 40, 40, 20, 10, 0,  //
    10, 20, 30, 50, 50, 30, 20, 10, //
    20, 30, 40, 60, 60, 40, 30, 20, //
    40, 50, 60, 80, 80, 60, 50, 40, //
    40, 50, 60, 80, 80, 60, 50, 40, //
    20, 30, 40, 60, 60, 40, 30, 20, //
    10, 20, 30, 50, 50, 30, 20, 10, //
    0,  10, 20, 40, 40, 20, 10, 0};

// Indexed by piece code, with one table shared by both colours of a kind; slot 0 (pEmpty) holds
// nullptr, so only real piece codes may be looked up.
const int* const midordertab[13] = {nullptr,     orderpawn, orderpawn, orderknight,  orderknight,
                                    orderbishop, orderbishop, orderrook, orderrook,  orderrook,
                                    orderrook,   orderkingmid, orderkingmid};
const int* const endordertab[13] = {nullptr,     orderpawn, orderpawn, orderknight,  orderknight,
                                    orderbishop, orderbishop, orderrook, orderrook,  orderrook,
                                    orderrook,   orderkingend, orderkingend};
// Score of a capture whose victim and attacker have equal value, by attacker code. For example,
// rook takes rook gives 2000000, above the first killer (1500000) and below any winning capture
// (2400000 plus the gain). The king codes hold 0.
const int equalcap[13] = {0, 1700000, 1700000, 1900000, 1900000, 1800000, 1800000,
                          2000000, 2000000, 2100000, 2100000, 0, 0};

cMovelist::cMovelist() {
    resethistab();
    init_opt();
    // Lists built for one look-up (notation, move input) compare against these, so they start cleared.
    resetkillers();
    resetstats();
    hashmove = NullMove;
    // Points at a valid table until the first quiet move scored by ordermove replaces it.
    curordertab = orderpawn;
    // Every level starts empty, so printing or reading a ply before any generation sees no moves.
    for (auto& c : movecount) c = 0;
}

void cMovelist::init_opt() {
    usehistab = true;
    usemvvlva = true;
    usekiller = true;
    usehashmove = true;
    usematekiller = true;
}

void cMovelist::resethistab() {
    for (auto& row : histab)
        for (auto& v : row) v = 1;
    // Every entry starts at 1 and histabmax with it; scoremove only raises entries, so the maximum
    // stays at least 1.
    histabmax = 1;
}

void cMovelist::resetkillers() {
    for (unsigned p = 0; p < MaxPly; ++p) {
        killer1[p] = NullMove;
        killer2[p] = NullMove;
        matekiller[p] = NullMove;
    }
}

void cMovelist::says_stats() const {
    logonly("\nOrdered move stats: ", "\n killer1: ", stats.killer1, " killer2: ", stats.killer2,
            " matekiller: ", stats.matekiller, "\nhistab: ", stats.histab, " capture: ", stats.capture,
            " badcapture: ", stats.badcapture, "\nhashmove: ", stats.hashmove, " qprom: ", stats.qprom,
            " minorprom: ", stats.minorprom);
}

// Forwards to the by-value form, which prints the count of the level and each move in long form.
void cMovelist::printmovelist(unsigned& ply) const { printatplymovelist(ply); }

void cMovelist::printatplymovelist(unsigned ply) const {
    std::cout << "\n|--------------------|\n";
    std::cout << "list of " << movecount[ply] << " moves\n";
    for (unsigned i = 0; i < movecount[ply]; ++i) printmovelong(moves[ply][i]);
    std::cout << "|--------------------|\n";
}
