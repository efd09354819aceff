// Helpers over a test position for the move tests: generated and legal moves, look-up, scores, perft.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "testposition.h"

// The generated moves of the level of the board's ply, in list order.
inline std::vector<tMove> generated(Position& p, bool capturesonly = false, tMove hashmove = NullMove) {
    if (capturesonly) {
        gen_all_captures(p.board, p.material, p.list);
    } else {
        gen_all_moves(p.board, p.material, p.list, hashmove);
    }
    const unsigned ply = p.board.ply;
    return {p.list.moves[ply], p.list.moves[ply] + p.list.movecount[ply]};
}

inline std::vector<std::string> coordinates(const std::vector<tMove>& moves) {
    std::vector<std::string> texts;
    for (tMove m : moves)
        texts.push_back(printmove(m));
    return texts;
}

// The legal moves of the position, in list order.
inline std::vector<tMove> legalmoves(Position& p) {
    gen_all_moves(p.board, p.material, p.list, NullMove);
    const unsigned ply = p.board.ply;
    std::vector<tMove> legal;
    legal.reserve(p.list.movecount[ply]);
    for (unsigned i = 0; i < p.list.movecount[ply]; ++i) {
        tMove m = p.list.moves[ply][i];
        if (!makemove(p.board, p.material, p.history, m)) legal.push_back(m);
        takemove(p.board, p.material, p.history);
    }
    return legal;
}

// The generated move whose coordinate form is text ("e7e8q"), or NullMove.
inline tMove findmove(Position& p, const std::string& text) {
    for (tMove m : generated(p))
        if (printmove(m) == text) return m;
    return NullMove;
}

// The ordering score the generator gave to the move of the coordinate text; fails when there is none.
inline int scoreof(Position& p, const std::string& text, tMove hashmove = NullMove) {
    gen_all_moves(p.board, p.material, p.list, hashmove);
    const unsigned ply = p.board.ply;
    for (unsigned i = 0; i < p.list.movecount[ply]; ++i)
        if (printmove(p.list.moves[ply][i]) == text) return p.list.scores[ply][i];
    ADD_FAILURE() << "no move " << text;
    return 0;
}

// Leaves of the legal move tree: every move generated, made, tested and taken back.
inline U64 perft(Position& p, int depth) {
    if (depth == 0) return 1;
    gen_all_moves(p.board, p.material, p.list, NullMove);
    const unsigned ply = p.board.ply;
    U64 n = 0;
    for (unsigned i = 0; i < p.list.movecount[ply]; ++i) {
        tMove m = p.list.moves[ply][i];
        if (!makemove(p.board, p.material, p.history, m)) n += perft(p, depth - 1);
        takemove(p.board, p.material, p.history);
    }
    return n;
}
