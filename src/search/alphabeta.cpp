// Fail-hard alpha-beta with transposition table, null move, extensions and principal-variation search,
// ending in a capture-only quiescence search.
#include <utility>

#include "board/attack.h"
#include "board/legal.h"
#include "board/log.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/tables.h"
#include "search/searcher.h"

namespace {
// Polls the clock and the input once per this many nodes.
constexpr U64 PollInterval = 2048;
} // namespace

// Sets the next poll 2048 nodes past the current total of main and quiescence nodes. It stops when
// the deadline for this iteration has passed or checkinput returns true. It then sets stopsearch
// to 1, which every caller tests after a child returns, so the whole search unwinds with 0.
bool cSearcher::pollstop() {
    nextpoll = nodes + qnodes + PollInterval;
    // The first two iterations run to a deadline of their own, so that a search answers with a move
    // when its budget is nothing; later ones stop at the budget.
    const bool late = searchdepth > 2;
    if ((late ? clock.timeup() : clock.firsttimeup()) || checkinput()) {
        stopsearch = 1;
        logonly("Search timeout\n");
        return true;
    }
    return false;
}

// Fail-hard: a cutoff returns beta and a node that raises nothing returns alpha. Only a table hit
// returns the stored score unchanged. The caller passes inchk, telling whether the side to move is
// in check.
int cSearcher::alphabeta(int alpha, int beta, int depth, bool nullallowed, bool inchk) {
    const unsigned ply = board.ply;

    // The root always searches its moves, so a root with legal moves always yields one.
    if (ply != 0 && checkdraw()) {
        if (ply < MaxPly) pvlength[ply] = ply;
        return 0;
    }

    if (polldue() && pollstop()) return 0;

    if (atlimit()) {
        if (ply < MaxPly) pvlength[ply] = ply;
        return evaluator.eval(board, material, pawntable);
    }

    // pvlength[ply] == ply marks an empty line from this node; pvupdate in the parent copies the
    // child's line up to this length.
    pvlength[ply] = ply;

    // Quiescence counts its own nodes in qnodes, so this node is not counted in nodes.
    if (depth <= 0) return quies(alpha, beta);

    ++nodes;

    // A probe that finds the key but has too little depth still hands back its move, which
    // gen_all_moves receives. It may also clear nullallowed.
    unsigned hashmove = NullMove;
    int hashscore = -MateScore;
    if (ply != 0 && usehash) {
        // A bound ends the node only on its own side of the window. For example, with alpha 10 and
        // beta 20, an upper bound of 5 returns 5, while an upper bound of 15 falls through to the
        // search.
        switch (hashtable.probe_hashentry(hashscore, depth, hashmove, beta, nullallowed, board.key, ply)) {
        case HashExact:
            ++hashcuts;
            return hashscore;
        case HashLower:
            if (hashscore >= beta) {
                ++hashcuts;
                return hashscore;
            }
            break;
        case HashUpper:
            if (alpha >= hashscore) {
                ++hashcuts;
                return hashscore;
            }
            break;
        default:
            break;
        }
    }

    // No null move is tried in check, at the root, or when neither side has any big pieces. A zero
    // window (-beta, 1-beta) is searched at depth less reduction less 1, so depth 5 with
    // nullredfact 2 gives 2. The child gets nullallowed false, so two null moves never follow each
    // other.
    if (donull && nullallowed && !inchk && ply != 0 && material.bigpieces[cW] + material.bigpieces[cB] != 0 &&
        evaluator.lazyeval(board, material) > beta) {
        ++nulltry;
        const int reduction = nullredfact > 0 ? nullredfact : 0;
        makenullmove(board, material, history);
        // A child at depth 0 or below goes straight to quiescence, which never probes the table.
        if (usehash && depth - reduction - 1 > 0) hashtable.prefetch(board.key);
        const int score = -alphabeta(-beta, 1 - beta, depth - reduction - 1, false, false);
        takenullmove(board, history);
        // An aborted child returns 0, so its score must not be used.
        if (stopsearch == 1) return 0;
        if (score >= beta) {
            ++nullcuts;
            return beta;
        }
    }

    const bool pvnode = beta - alpha > 1;
    const U64 pawnkey = board.pawnkey;
    gen_all_moves(board, material, movelist, hashmove);

    // At other plies a check is extended by the parent through givescheck; the root has no parent,
    // so it extends itself.
    if (ply == 0 && inchk) {
        ++checkext;
        ++depth;
    }

    int best = alpha;
    tMove bestmv = NullMove;
    unsigned legal = 0;
    bool raised = false;
    // The children generate on the next level, so this level's count stays put.
    const unsigned count = movelist.movecount[ply];
    for (unsigned i = 0; i < count; ++i) {
        picknext(static_cast<int>(i), movelist);
        tMove move = movelist.moves[ply][i];
        // A true return from makemove marks a move that may not be played. It is still taken back,
        // and legal does not count it.
        if (makemove(board, material, history, move)) {
            takemove(board, material, history);
            continue;
        }
        // A child with depth left probes the table; one at depth 1 goes to quiescence and evaluates.
        if (depth > 1) {
            if (usehash) hashtable.prefetch(board.key);
        } else if (board.pawnkey != pawnkey) {
            pawntable.prefetch(board.pawnkey);
        }

        // After makemove the opponent is to move, so this tells whether the move gives check. It
        // also becomes the child's inchk.
        const bool givescheck = sidetomoveincheck(board, material);
        unsigned extension = 0;
        if (givescheck) {
            ++checkext;
            extension = 1;
        } else {
            extender(pvnode, extension, move);
        }

        const int newdepth = depth + static_cast<int>(extension) - 1;
        int score;
        // After the first move that raised best, a zero window (-best-1, -best) tests the next
        // moves. Only a score strictly between best and beta is searched again in full: with best
        // 30 and beta 100, a result of 40 is searched again with (-100, -30).
        if (raised && pvs) {
            ++pvssearch;
            score = -alphabeta(-best - 1, -best, newdepth, true, givescheck);
            if (score > best && score < beta) {
                ++pvsresearch;
                score = -alphabeta(-beta, -best, newdepth, true, givescheck);
            }
        } else {
            score = -alphabeta(-beta, -best, newdepth, true, givescheck);
        }

        takemove(board, material, history);
        // The move is taken back before unwinding, so a stopped search leaves the board as it
        // found it.
        if (stopsearch == 1) return 0;
        ++legal;

        if (score > best) {
            // fhf counts cutoffs by the first legal move and fh counts later ones. The table
            // stores the child's score as a lower bound, while the node returns beta.
            if (score >= beta) {
                if (legal == 1)
                    ++fhf;
                else
                    ++fh;
                hashtable.store_hashentry(score, HashLower, move, depth, board.key, ply);
                movelist.score_killer(move, score, ply);
                movelist.scoremove(move, static_cast<unsigned>(depth), board.squares[FROM(move)]);
                return beta;
            }
            pvupdate(move);
            best = score;
            bestmv = move;
            raised = true;
        }
    }

    // A mated side scores ply - MateScore, so a mate at ply 3 is 3 - MateScore and nearer mates
    // score lower. Having no legal move out of check scores 0.
    if (legal == 0) return inchk ? static_cast<int>(ply) - MateScore : 0;

    if (best > alpha) {
        hashtable.store_hashentry(best, HashExact, bestmv, depth, board.key, ply);
        return best;
    }
    hashtable.store_hashentry(alpha, HashUpper, NullMove, depth, board.key, ply);
    return alpha;
}

// Only captures are searched. The stand-pat evaluation is the score when the side declines them;
// for example, with alpha 0 and beta 50, a stand-pat of 20 raises alpha to 20.
int cSearcher::quies(int alpha, int beta) {
    // A capture search can run to millions of nodes in a crowded position: it polls like the main one.
    if (polldue() && pollstop()) return 0;
    if (atlimit()) return evaluator.eval(board, material, pawntable);
    if (checkdraw()) return 0;

    const int standpat = evaluator.eval(board, material, pawntable);
    ++qnodes;
    if (standpat >= beta) return beta;
    if (standpat > alpha) alpha = standpat;

    const unsigned ply = board.ply;
    const U64 pawnkey = board.pawnkey;
    gen_all_captures(board, material, movelist);
    const unsigned count = movelist.movecount[ply];
    for (unsigned i = 0; i < count; ++i) {
        picknext(static_cast<int>(i), movelist);
        tMove move = movelist.moves[ply][i];
        if (makemove(board, material, history, move)) {
            takemove(board, material, history);
            continue;
        }
        // The child evaluates at once; its pawn entry is new only when a pawn moved or was taken.
        if (board.pawnkey != pawnkey) pawntable.prefetch(board.pawnkey);
        const int score = -quies(-beta, -alpha);
        takemove(board, material, history);
        if (stopsearch == 1) return 0;
        if (score >= beta) return beta;
        if (score > alpha) alpha = score;
    }
    return alpha;
}

// Runs after makemove, so board.squares[to] holds the moved piece and pcenum gives the pawn counts
// after the capture. Either rule sets extension to 1, and the two never add up to more.
void cSearcher::extender(int pvnode, unsigned& extension, unsigned move) {
    const unsigned to = TO(move);
    const unsigned piece = board.squares[to];
    if (pvnode && ((piece == pwP && ranks[to] == 6) || (piece == pbP && ranks[to] == 1))) {
        extension = 1;
        ++pawnseventh;
    }
    if (material.pcenum[pwP] == 0 && material.pcenum[pbP] == 0 && CAPTURED(move) > pbP) {
        extension = 1;
        ++intopawnend;
    }
}

// One selection-sort step. It brings the highest score among slots i to count-1 into slot i. On
// ties the earliest slot wins, and a slot wins only with a score above -MateScore.
void cSearcher::picknext(int i, cMovelist& list) {
    const unsigned ply = board.ply;
    const unsigned first = static_cast<unsigned>(i);
    const unsigned count = list.movecount[ply];
    int* const scores = list.scores[ply];
    unsigned bestslot = first;
    int bestscore = -MateScore;
    for (unsigned j = first; j < count; ++j) {
        if (scores[j] > bestscore) {
            bestscore = scores[j];
            bestslot = j;
        }
    }
    if (bestslot == first) return;
    std::swap(list.moves[ply][first], list.moves[ply][bestslot]);
    std::swap(scores[first], scores[bestslot]);
}

// pv[ply] becomes the move followed by the child's line. For example, at ply 2 with pvlength[3] ==
// 5, slots 3 and 4 are copied and pvlength[2] becomes 5. At the last ply only the move is kept.
void cSearcher::pvupdate(unsigned move) {
    const unsigned ply = board.ply;
    if (ply + 1 >= MaxPly) {
        pv[MaxPly - 1][MaxPly - 1] = move;
        pvlength[MaxPly - 1] = MaxPly;
        return;
    }
    for (unsigned j = ply + 1; j < pvlength[ply + 1]; ++j)
        pv[ply][j] = pv[ply + 1][j];
    pv[ply][ply] = move;
    pvlength[ply] = pvlength[ply + 1];
}

// The fifty-move count must exceed 100 half-moves. Repetitions are sought only among positions
// since the last move that reset board.fifty, and never at the root.
bool cSearcher::checkdraw() {
    if (board.fifty > 100) return true;
    return board.ply != 0 && history.findrepetitionsince(board.key, board.fifty);
}

// Refuses a move when no ply or history slot is left to make it in.
bool cSearcher::checkmoveislegal(unsigned move) {
    if (board.ply >= MaxPly || !history.hasroom(1)) return false;
    return islegalmove(board, material, history, movelist, move);
}
