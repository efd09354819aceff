/*
 * Wraps makemove, which returns true for a move that leaves the mover's king attacked, and
 * takemove into single-move legality tests and into walks over visitlegalmoves.
 */
#include "board/legal.h"

#include "board/movegen.h"

bool islegal(cBoard& board, cMaterial& material, cHistory& history, tMove move) {
    // The move is taken back whatever makemove answered, because it records even an illegal move.
    const bool illegal = makemove(board, material, history, move);
    takemove(board, material, history);
    return !illegal;
}

bool makelegalmove(cBoard& board, cMaterial& material, cHistory& history, tMove move) {
    if (!makemove(board, material, history, move)) return true;
    takemove(board, material, history);
    return false;
}

bool islegalmove(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list, tMove move) {
    gen_all_moves(board, material, list, NullMove);
    const unsigned ply = board.ply;
    // The move is made only if generation produced it, so a word that is not a move here never
    // reaches makemove.
    for (unsigned i = 0; i < list.movecount[ply]; ++i)
        if (list.moves[ply][i] == move) return islegal(board, material, history, move);
    return false;
}

bool haslegalmove(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list) {
    gen_all_moves(board, material, list, NullMove);
    // The visit returns false, so the walk stops at the first legal move and yields false, which
    // becomes true here.
    return !visitlegalmoves(board, material, history, list, [](tMove) { return false; });
}

tMove firstlegalmove(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list) {
    tMove first = NullMove;
    gen_all_moves(board, material, list, NullMove);
    visitlegalmoves(board, material, history, list, [&](tMove move) {
        first = move;
        return false;
    });
    return first;
}

unsigned countlegalmoves(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list) {
    unsigned n = 0;
    gen_all_moves(board, material, list, NullMove);
    // A void visit never ends the walk, so every generated move is made and taken back.
    visitlegalmoves(board, material, history, list, [&](tMove) { ++n; });
    return n;
}

std::vector<tMove> legalmoves(cBoard& board, cMaterial& material, cHistory& history, cMovelist& list) {
    std::vector<tMove> moves;
    gen_all_moves(board, material, list, NullMove);
    visitlegalmoves(board, material, history, list, [&](tMove move) { moves.push_back(move); });
    return moves;
}
