// Iterative deepening with aspiration windows, the search entry and the thinking output.
#include "board/attack.h"
#include "board/fen.h"
#include "board/legal.h"
#include "board/log.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "board/strutil.h"
#include "search/searcher.h"

namespace {
// Wider half-widths behave as this one; keeps the window bounds and their negations inside int.
constexpr int MaxAspWindow = 2 * MateScore;

// Internal score (1/256 pawn) to centipawns, truncated toward zero.
int centipawns(int score) { return score * 100 / 256; }
} // namespace

void cSearcher::compute() {
    logwith([&](std::ostream& log) {
        log << "cSearcher::compute()\n" << fenfromboard(board, material) << "\n";
        evaluator.logeval(board, material, pawntable);
    });
    report << std::endl;

    if (searchmode & SearchPerftSingle) {
        perftsingle();
        return;
    }
    if (searchmode & SearchPerftFile) {
        perftfile();
        return;
    }

    rootside = board.side;
    starttimer(board.side, searchmode, ponderhit);
    resetdata();
    iter_deep();

    pawntable.says_stats();
    hashtable.says_stats();
    movelist.says_stats();
    printstats();
}

void cSearcher::iter_deep() {
    if (bookread.usebook && !(searchmode & (SearchPonder | SearchInfinite))) {
        tMove move = NullMove;
        bookread.bookmove(board.key, move);
        if (move != NullMove) {
            if (checkmoveislegal(move)) {
                bestmove = move;
                logwith([&](std::ostream& log) { log << " book move " << printmove(move) << "\n"; });
                return;
            }
            logwith([&](std::ostream& log) { log << " illegal book move " << printmove(move) << "\n"; });
        }
    }

    if (maxdepth == 0) return;

    for (unsigned d = 1;; ++d) {
        searchdepth = d;
        const int score = presearch(d);
        // A stopped iteration is discarded; nothing is printed for it.
        if (stopsearch == 1) {
            if (d <= 2) answerinterrupted();
            return;
        }
        loopcleanup(score);
        updateiteration(score, d);
        if (d + 1 > maxdepth) return;
    }
}

int cSearcher::presearch(unsigned depth) {
    const bool inchk = incheck(board, material, board.side);
    const int d = static_cast<int>(depth);
    if (aspiration && aspwindow >= 1 && depth > 2) {
        const int half = aspwindow < MaxAspWindow ? aspwindow : MaxAspWindow;
        const int lo = lastscore - half;
        const int hi = lastscore + half;
        const int score = alphabeta(lo, hi, d, true, inchk);
        if (stopsearch == 1) return score;
        if (lo < score && score < hi) return score;
    }
    return alphabeta(-MateScore, MateScore, d, true, inchk);
}

void cSearcher::answerinterrupted() {
    // Row 0 of the line holds a root move only once one has been searched to the end at this depth;
    // the root's own poll may stop before the row is emptied, and then it still holds the last
    // finished iteration's line.
    if (pvlength[0] > 0) {
        bestmove = pv[0][0];
        pondermove = pvlength[0] > 1 ? pv[0][1] : movefromhash(bestmove);
    }
    if (bestmove == NullMove && board.ply < MaxPly) {
        bestmove = firstlegalmove(board, material, history, movelist);
        pondermove = NullMove;
    }
}

void cSearcher::loopcleanup(int score) {
    bestmove = pvlength[0] > 0 ? pv[0][0] : NullMove;
    lastscore = score;
    if (pvlength[0] > 1)
        pondermove = pv[0][1];
    else
        pondermove = bestmove == NullMove ? NullMove : movefromhash(bestmove);
    movelist.resetkillers();
}

tMove cSearcher::movefromhash(unsigned move) {
    if (board.ply >= MaxPly || !history.hasroom(2)) return NullMove;
    if (!makelegalmove(board, material, history, move)) return NullMove;
    int score = -MateScore;
    unsigned reply = NullMove;
    bool nullallowed = true;
    const int beta = 0;
    hashtable.probe_hashentry(score, 1, reply, beta, nullallowed, board.key, board.ply);
    // The table may hold a move of another position with the same index and key.
    if (reply != NullMove && !checkmoveislegal(reply)) reply = NullMove;
    takemove(board, material, history);
    return reply;
}

void cSearcher::updateiteration(int score, unsigned depth) {
    const int cp = centipawns(score);
    const auto t = clock.time_elapsed();
    const U64 n = nodes + qnodes;
    if (xboardmode)
        report << depth << " " << cp << "  " << t / 10 << " " << n << " ";
    else
        report << "info depth " << depth << " score cp " << cp << "  time " << t << " nodes " << n << " pv ";
    logonly("depth ", depth, " score cp ", cp, "  time ", t, " nodes ", n, " pv ");
    printpv();
}

void cSearcher::printpv() {
    for (unsigned j = 0; j < pvlength[0]; ++j) {
        const std::string text = printmove(pv[0][j]);
        report << " " << text;
        logonly(" ", text);
    }
    logonly("\n");
    report << std::endl;
}

void cSearcher::printstats() {
    if (!logger.on) return;
    // Percentages in double precision so that long searches cannot wrap the sums.
    const double p1 = percent(double(nulltry), double(nulltry) + nullcuts);
    const double p2 = percent(double(fhf), double(fhf) + fh);
    const double p3 = percent(double(qnodes), double(qnodes) + double(nodes));
    const double p4 = percent(double(pvsresearch), double(pvssearch));
    logger.stream << "\nnulltry " << nulltry << " nullcuts " << nullcuts << " " << p1 << "%"
                  << "\nhashcuts " << hashcuts << "\nfh " << fh << " fhf " << fhf << " ordering "
                  << " " << p2 << "%"
                  << "\nnodes " << nodes << " qnodes " << qnodes << " "
                  << " " << p3 << "%"
                  << "\ncheckext = " << checkext << " pawnseventh = " << pawnseventh
                  << " intopawnend = " << intopawnend << "\npvssearch = " << pvssearch
                  << " pvsresearch = " << pvsresearch << " " << p4 << "%"
                  << "\n";
}

void cSearcher::setbestmove(unsigned move) {
    bestmove = move;
    logwith([&](std::ostream& log) { log << "cSearcher::setbestmove() to " << printmove(move) << "\n"; });
}
