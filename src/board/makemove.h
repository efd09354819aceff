// Making and taking back moves and null moves, with keys, lists, sums and bitboards kept incrementally.
// The two move functions are inline: they run at every node of every search.
#pragma once
#include <cassert>

#include "board/attack.h"
#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/material.h"
#include "board/tables.h"

namespace detail {
// "\n prom piece error" and exit status 1: a promotion code the generator never makes.
[[noreturn]] void prompieceerror();

inline U64 sqbit(unsigned sq) { return 1ULL << squareto64[sq]; }

// The rook's step of a castling move, by the king's to-square.
struct RookStep {
    unsigned rook, from, to;
};
inline RookStep castlerook(unsigned side, unsigned kingto) {
    if (side == cW) return kingto == 6 ? RookStep{pwR, 7, 5} : RookStep{pwR, 0, 3};
    return kingto == 118 ? RookStep{pbR, 119, 117} : RookStep{pbR, 112, 115};
}

// The pawn's part of a move: en-passant removal, promotion, or the en-passant square of a double step.
template <unsigned Pawn>
inline void makepawn(cBoard& board, cMaterial& material, U64& key, U64& pawnkey, unsigned& enpas, tMove move,
                     unsigned from, unsigned to) {
    constexpr unsigned Other = Pawn == pwP ? pbP : pwP;
    constexpr unsigned Base = Pawn == pwP ? 0 : 1;
    constexpr int Behind = Pawn == pwP ? -16 : 16;
    pawnkey ^= piece_hash_keys[Pawn][from] ^ piece_hash_keys[Pawn][to];
    material.pawnbb[Pawn] ^= sqbit(from) | sqbit(to);
    if (FLAG(move) == FlagEP) {
        const unsigned sq = to + Behind;
        board.squares[sq] = pEmpty;
        material.removepiece(Other, sq);
        material.removepsqt(Other, sq);
        key ^= piece_hash_keys[Other][sq];
        pawnkey ^= piece_hash_keys[Other][sq];
        material.pawnbb[Other] &= ~sqbit(sq);
    } else if (const unsigned prom = PROMOTED(move); prom != 0) {
        material.removepiece(Pawn, to);
        material.removepsqt(Pawn, to);
        key ^= piece_hash_keys[Pawn][to];
        pawnkey ^= piece_hash_keys[Pawn][to];
        material.pawnbb[Pawn] &= ~sqbit(to);
        if (prom != pwN + Base && prom != pwB + Base && prom != pwR + Base && prom != pwQ + Base)
            prompieceerror();
        board.squares[to] = prom;
        material.addpiece(prom, to);
        material.addpsqt(prom, to);
        key ^= piece_hash_keys[prom][to];
    } else if (Pawn == pwP ? (ranks[from] == 1 && ranks[to] == 3) : (ranks[from] == 6 && ranks[to] == 4)) {
        enpas = to + Behind;
    }
}
} // namespace detail

// Plays the move for the side to move; true when it leaves the mover's own king attacked (illegal:
// the caller takes it back). The callers keep the history below its capacity and the ply below MaxPly.
inline bool makemove(cBoard& board, cMaterial& material, cHistory& history, unsigned& move) {
    assert(history.hasroom());
    assert(board.ply < MaxPly);
    const tMove m = move;
    const unsigned s = board.side;
    const unsigned from = FROM(m), to = TO(m);
    const unsigned piece = board.squares[from];
    const unsigned captured = board.squares[to];
    const unsigned oldcastle = board.castle, oldenpas = board.enpas;
    U64 key = board.key, pawnkey = board.pawnkey;

    sUndo& u = history.entries[history.count];
    u.move = m;
    u.captured = captured;
    u.castle = oldcastle;
    u.enpas = oldenpas;
    u.fifty = board.fifty;
    u.key = key;
    u.pawnkey = pawnkey;

    const unsigned castle = oldcastle & castlebits[from] & castlebits[to];
    unsigned enpas = NoEnpas;
    unsigned fifty = board.fifty + 1;
    // Rights, side and en-passant square leave the key now; the new ones enter it at the end.
    key ^= castle_hash_keys[oldcastle] ^ side_hash_keys[s] ^ enpas_hash_keys[oldenpas];

    board.squares[to] = piece;
    board.squares[from] = pEmpty;
    material.movepiece(piece, from, to);
    material.movepsqt(piece, from, to);
    key ^= piece_hash_keys[piece][from] ^ piece_hash_keys[piece][to];

    if (captured != pEmpty) {
        fifty = 0;
        material.removepiece(captured, to);
        material.removepsqt(captured, to);
        key ^= piece_hash_keys[captured][to];
        if (captured == pwP || captured == pbP) {
            material.pawnbb[captured] &= ~detail::sqbit(to);
            pawnkey ^= piece_hash_keys[captured][to];
        }
    }

    if (piece == pwP) {
        fifty = 0;
        detail::makepawn<pwP>(board, material, key, pawnkey, enpas, m, from, to);
    } else if (piece == pbP) {
        fifty = 0;
        detail::makepawn<pbP>(board, material, key, pawnkey, enpas, m, from, to);
    }
    if (FLAG(m) == FlagCA) {
        const detail::RookStep r = detail::castlerook(s, to);
        board.squares[r.from] = pEmpty;
        board.squares[r.to] = r.rook;
        material.movepiece(r.rook, r.from, r.to);
        material.movepsqt(r.rook, r.from, r.to);
        key ^= piece_hash_keys[r.rook][r.from] ^ piece_hash_keys[r.rook][r.to];
    }

    board.castle = castle;
    board.enpas = enpas;
    board.fifty = fifty;
    board.side = s ^ 1;
    board.ply += 1;
    history.count += 1;
    board.key = key ^ castle_hash_keys[castle] ^ side_hash_keys[s ^ 1] ^ enpas_hash_keys[enpas];
    board.pawnkey = pawnkey;
    return incheck(board, material, s);
}

// Undoes the move of the last history record.
inline void takemove(cBoard& board, cMaterial& material, cHistory& history) {
    history.count -= 1;
    board.ply -= 1;
    const sUndo& u = history.entries[history.count];
    const tMove m = u.move;
    const unsigned from = FROM(m), to = TO(m);
    const unsigned piece = board.squares[to];
    const unsigned captured = u.captured;
    const unsigned mover = board.side ^ 1;

    board.key = u.key;
    board.pawnkey = u.pawnkey;
    board.fifty = u.fifty;
    board.enpas = u.enpas;
    // A make only ever clears rights, so the recorded rights are the rights before it.
    board.castle = u.castle;

    board.squares[from] = piece;
    board.squares[to] = captured;
    material.movepiece(piece, to, from);
    material.movepsqt(piece, to, from);
    if (piece == pwP || piece == pbP) material.pawnbb[piece] ^= detail::sqbit(to) | detail::sqbit(from);

    if (captured != pEmpty) {
        material.addpiece(captured, to);
        material.addpsqt(captured, to);
        if (captured == pwP || captured == pbP) material.pawnbb[captured] |= detail::sqbit(to);
    }

    if (FLAG(m) == FlagEP) {
        const unsigned victim = mover == cW ? pbP : pwP;
        const unsigned sq = mover == cW ? to - 16 : to + 16;
        board.squares[sq] = victim;
        material.addpiece(victim, sq);
        material.addpsqt(victim, sq);
        material.pawnbb[victim] |= detail::sqbit(sq);
    } else if (PROMOTED(m) != 0) {
        const unsigned pawn = pawns[mover];
        material.addpiece(pawn, from);
        material.addpsqt(pawn, from);
        board.squares[from] = pawn;
        material.pawnbb[pawn] |= detail::sqbit(from);
        material.removepiece(piece, from);
        material.removepsqt(piece, from);
    } else if (FLAG(m) == FlagCA) {
        const detail::RookStep r = detail::castlerook(mover, to);
        board.squares[r.to] = pEmpty;
        board.squares[r.from] = r.rook;
        material.movepiece(r.rook, r.to, r.from);
        material.movepsqt(r.rook, r.to, r.from);
    }
    board.side = mover;
}

void makenullmove(cBoard& board, cMaterial& material, cHistory& history);
void takenullmove(cBoard& board, cHistory& history);
