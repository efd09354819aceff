// The undo stack of the game and of the search line; also the record of earlier position keys.
#pragma once
#include <cassert>

#include "board/types.h"

struct sUndo {
    tMove move = 0;
    unsigned captured = 0;
    unsigned castle = 0;
    unsigned enpas = 0;
    unsigned fifty = 0;
    U64 key = 0;
    U64 pawnkey = 0;
};

class cHistory {
  public:
    sUndo entries[MaxHistory] = {};
    unsigned count = 0;
    // Accelerating state beside the records: the board's check state before each recorded move, given
    // back by the take-back (see cBoard::checkstate).
    unsigned checkstates[MaxHistory] = {};
    // The piece-square sums before each recorded move, which the take-back puts back as they were.
    struct sPsqSums {
        int ope[2], end[2];
    };
    sPsqSums psqsums[MaxHistory] = {};

    void clearhistory();
    tMove lastmovemade() const { return count == 0 ? NoLastMove : entries[count - 1].move; }
    bool findrepetition(const U64& key) const;
    unsigned countrepetition(const U64& key) const;
    // The same answer as findrepetition, looking only at the positions since the last capture, pawn
    // move or loss of a castle right: earlier ones differ in material, pawns or rights, so their keys
    // cannot match. fifty is the board's counter of reversible plies, which null moves leave alone.
    bool findrepetitionsince(const U64& key, unsigned fifty) const {
        unsigned reversible = 0;
        for (unsigned i = count; i-- > 0 && reversible <= fifty;) {
            if (entries[i].key == key) return true;
            if (entries[i].move != NullMove) ++reversible;
        }
        return false;
    }
    // Whether n more moves can be recorded.
    bool hasroom(unsigned n = 1) const { return count + n <= MaxHistory; }
    void printonehistory(unsigned i) const;
    void printallhistory() const;
};
