// The engine core: the position being searched, its move lists, clock, tables, evaluator and book,
// the search options, the state of the search in progress and its statistics.
#pragma once
#include <string>
#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/material.h"
#include "board/movelist.h"
#include "board/types.h"
#include "eval/eval.h"
#include "eval/pawntable.h"
#include "search/book.h"
#include "search/clock.h"
#include "search/hashtable.h"
#include "search/report.h"
#include "search/searchmode.h"

// Longest line the input poll takes during a search; inputline holds it and its terminating zero.
constexpr std::size_t MaxInputLine = 65534;

class cSearcher {
  public:
    U64 nodes = 0;
    U64 qnodes = 0;
    // The node count (nodes + qnodes) at or after which the search polls the clock and the input.
    U64 nextpoll = 0;
    tMove bestmove = NullMove;
    tMove pondermove = NullMove;
    // Row p of pv holds the best line from ply p in columns p .. pvlength[p] - 1.
    unsigned pvlength[MaxPly] = {};
    tMove pv[MaxPly][MaxPly];
    char inputline[MaxInputLine + 2] = {};
    // The length of the line in inputline, which may hold NUL bytes of its own.
    std::size_t inputlength = 0;
    unsigned searchdepth = 0;
    int lastscore = -MateScore;
    unsigned maxdepth = 0;
    bool ponderhit = false;
    unsigned searchmode = SearchNormal;
    // 2 while a search runs, 1 once it has been told to stop.
    unsigned stopsearch = 0;
    bool commandpending = false;

    // Statistics, zeroed at the start of every search.
    unsigned nulltry = 0;
    unsigned nullcuts = 0;
    unsigned hashcuts = 0;
    unsigned fh = 0;
    unsigned fhf = 0;
    unsigned checkext = 0;
    unsigned pawnseventh = 0;
    unsigned intopawnend = 0;
    unsigned pvssearch = 0;
    unsigned pvsresearch = 0;

    // Options.
    bool usehash = true;
    bool donull = true;
    bool pvs = true;
    // The input poll reads nothing and never stops the search (test modes).
    bool noinput = false;
    // Null-move reduction; below 0 counts as 0.
    int nullredfact = 3;
    std::string ininame;
    bool aspiration = true;
    // Half-width of the aspiration window in 1/256 pawn; below 1 means no aspiration.
    int aspwindow = 50;

    cMovelist movelist;
    cBoard board;
    cMaterial material;
    cHistory history;
    cClock clock;
    cHashtable hashtable;
    cPawntable pawntable;
    cEval evaluator;
    cBookread bookread;
    bool ucimode = false;
    // Chooses the xboard form of the thinking line.
    bool xboardmode = false;
    // Side to move at the root of the search in progress; a ponder hit budgets from its clock.
    unsigned rootside = cW;
    // Where the thinking lines, the poll's answers and perft's lines go (standard output by default).
    cReport report;

    cSearcher();
    cSearcher(const cSearcher&) = delete;
    cSearcher& operator=(const cSearcher&) = delete;

    void init_opt();
    void resetdata();
    void resetstats();
    void resetparam() { maxdepth = 0; }

    // Tree search.
    int alphabeta(int alpha, int beta, int depth, bool nullallowed, bool inchk);
    int quies(int alpha, int beta);
    void extender(int pvnode, unsigned& extension, unsigned move);
    void picknext(int i, cMovelist& list);
    void pvupdate(unsigned move);
    bool checkdraw();
    bool checkmoveislegal(unsigned move);

    // Iterative deepening and thinking output.
    void compute();
    void iter_deep();
    int presearch(unsigned depth);
    void loopcleanup(int score);
    tMove movefromhash(unsigned move);
    void updateiteration(int score, unsigned depth);
    void printpv();
    void printstats();
    void setbestmove(unsigned move);

    // Input poll during a search: non-zero when the search must stop.
    int checkinput();
    // Hands over the line that the poll took during the last search, once: true with the line when
    // there is one, which is then no longer pending.
    bool takependingline(std::string& line);

    // Perft counting.
    void go(unsigned depth);
    void goroot(unsigned depth);
    void perftsingle();
    void perftfile();
    void perftnormal(unsigned depth);

    // Initialisation file.
    void readini(std::string name);
    void processini(std::vector<std::string> lines);
    void setininame(std::string name);
    void showinivals();

  private:
    // The clock and the input are polled in both searches, in every iteration, each time the node count
    // (nodes + qnodes) reaches the mark; every node of either search looks, so no mark is passed over.
    bool polldue() const { return nodes + qnodes >= nextpoll; }
    // Polls now and sets the next mark; true, with the search told to stop, when the time is up or a
    // line waiting on the input stops it.
    bool pollstop();
    // A search stopped before its second iteration finished still answers: the best root move of the
    // interrupted iteration, else that of the first iteration, else the first legal move.
    void answerinterrupted();
    // Starts the clock for a search in the mode; the Windows build first names the mode on the report.
    void starttimer(unsigned side, unsigned mode, bool ponderhit);
    // A node that may not go deeper: the ply limit, or a history with no room for the line to grow.
    bool atlimit() const { return board.ply >= MaxPly || !history.hasroom(2); }
};
