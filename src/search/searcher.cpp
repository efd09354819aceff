/*
 * Sets up a searcher once, with its tables and evaluator options initialised, the book turned off
 * and the search options at their defaults. resetdata clears what one search leaves behind and
 * must follow the clock's depth setting, because maxdepth is copied from it.
 */
#include "search/searcher.h"

#include "platform/buildvariant.h"

cSearcher::cSearcher() {
    for (auto& row : pv)
        for (auto& m : row)
            m = NullMove;
    cMaterial::init_psqt();
    evaluator.init_opt();
    evaluator.init_mobility();
    bookread.setbookuse(false);
    init_opt();
}

void cSearcher::init_opt() {
    usehash = true;
    donull = true;
    pvs = true;
    nullredfact = 3;
    ininame = "kestrum.ini";
    aspiration = true;
    aspwindow = 50;
}

void cSearcher::resetdata() {
    board.ply = 0;
    qnodes = 0;
    nodes = 0;
    nextpoll = 0;
    bestmove = NullMove;
    pondermove = NullMove;
    lastscore = -MateScore;
    // Marks the search as running; a stop later sets it to 1.
    stopsearch = 2;
    commandpending = false;
    // Every row is emptied so that answerinterrupted cannot take a line left over from an earlier
    // search.
    for (unsigned p = 0; p < MaxPly; ++p) {
        pvlength[p] = 0;
        for (auto& m : pv[p])
            m = NullMove;
    }
    movelist.resethistab();
    movelist.resetkillers();
    movelist.resetstats();
    resetstats();
    maxdepth = clock.depth;
}

void cSearcher::resetstats() {
    nulltry = 0;
    nullcuts = 0;
    hashcuts = 0;
    fh = 0;
    fhf = 0;
    checkext = 0;
    pawnseventh = 0;
    intopawnend = 0;
    pvssearch = 0;
    pvsresearch = 0;
}

void cSearcher::starttimer(unsigned side, unsigned mode, bool hit) {
    if (ShowsAllocationMode) report << "\nmode = " << mode << "\n";
    clock.startsearchtimer(side, mode, hit);
}
