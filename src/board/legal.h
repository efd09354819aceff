// Legal moves: the generated moves that do not leave the mover's own king attacked. Generation is
// pseudo-legal, so each move is made, tested and taken back; every helper here does that in generation
// order and stops where it says. Which moves are made matters beyond the answer: a capture made and
// taken back puts the captured piece last in its list, and so changes the order of later generation.
#pragma once
#include <type_traits>
#include <vector>

#include "board/board.h"
#include "board/history.h"
#include "board/makemove.h"
#include "board/material.h"
#include "board/movelist.h"

// Visits the legal moves of the list's level at the board's ply, which the caller has generated, in
// list order, each while it is made: visit(move) runs between the make and the take-back, so it may
// look at the position after the move or search below it (the level itself is left alone). A visit
// that returns bool ends the walk by returning false, and the result is then false; otherwise true.
// Inline, with the visit inlined: perft counts its leaves through here.
template <class Visit>
inline bool visitlegalmoves(cBoard& board, cMaterial& material, cHistory& history, const cMovelist& list,
                            Visit&& visit) {
    const unsigned ply = board.ply;
    for (unsigned i = 0; i < list.movecount[ply]; ++i) {
        tMove move = list.moves[ply][i];
        const bool illegal = makemove(board, material, history, move);
        if constexpr (std::is_void_v<decltype(visit(move))>) {
            if (!illegal) visit(move);
            takemove(board, material, history);
        } else {
            const bool goon = illegal || visit(move);
            takemove(board, material, history);
            if (!goon) return false;
        }
    }
    return true;
}

// Whether a move generated for this position leaves the mover's king safe (made and taken back).
bool islegal(cBoard& board, cMaterial& material, cHistory& history, tMove move);
// Plays a move generated for this position when it leaves the mover's king safe; otherwise takes it
// back at once. True when it was played.
bool makelegalmove(cBoard& board, cMaterial& material, cHistory& history, tMove move);

// The helpers below generate the moves of the side to move (without a hash move) into the list's level
// at the board's ply, which must be below MaxPly, and leave the position as it was.

// Whether the move is one of the position's legal moves; only that move is made and taken back, so any
// word, even one from outside, may be asked about.
bool islegalmove(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list, tMove move);
// Whether the side to move has a legal move; stops at the first.
bool haslegalmove(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list);
// The first legal move in generation order, or NullMove when there is none.
tMove firstlegalmove(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list);
// The number of legal moves; every move is tried.
unsigned countlegalmoves(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list);
// The legal moves in generation order.
std::vector<tMove> legalmoves(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list);
