// Making and taking back moves and null moves, with keys, lists, sums and bitboards kept incrementally.
// The two move functions are inline: they run at every node of every search.
#pragma once
#include <bit>
#include <cassert>

#include "board/attack.h"
#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/material.h"
#include "board/rays.h"
#include "board/tables.h"

namespace detail {
// "\n prom piece error" and exit status 1: a promotion code the generator never makes.
[[noreturn]] void prompieceerror();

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
        board.occupiedby[Base ^ 1] ^= sqbit(sq);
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
// After a move by side s that was not in check, is neither a king move nor en passant: only a line
// from the king through the emptied from-square can have opened, so the king is attacked exactly when
// the nearest piece on that line from the king is an opponent's that reaches it along the line.
inline bool discovers(const cBoard& board, const cMaterial& material, unsigned s, unsigned from) {
    const unsigned ksq = material.pcelist[pwK + s][1];
    const unsigned delta = from - ksq + 128;
    if (!(bitsfromdelta[delta] & pcebits[pwQ])) return false;
    const unsigned k = dirfromdelta[delta];
    const U64 set = raymask[k][ksq] & board.occupied();
    if (!set) return false;
    const unsigned t = squarefrom64[rayrises[k] ? std::countr_zero(set) : 63 - std::countl_zero(set)];
    const unsigned p = board.squares[t];
    return cMaterial::colourof(p) != s && (bitsfromdelta[ksq - t + 128] & pcebits[p]);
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
    // Whether the mover is in check decides how much of the legality test is needed; asked once per
    // position, by its first move that can use it.
    const bool plain = piece != pwK + s && FLAG(m) != FlagEP;
    unsigned state = board.checkstate;
    if (plain && state == CheckUnknown) state = incheck(board, material, s) ? CheckGiven : CheckNone;
    history.checkstates[history.count] = static_cast<unsigned char>(state);
    board.checkstate = CheckUnknown;
    history.psqsums[history.count] = {{material.psqope[cW], material.psqope[cB]},
                                      {material.psqend[cW], material.psqend[cB]}};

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

    // The captured piece leaves its list before the mover takes its square in the slot map.
    if (captured != pEmpty) {
        fifty = 0;
        board.occupiedby[s ^ 1] ^= sqbit(to);
        material.removepiece(captured, to);
        material.removepsqt(captured, to);
        key ^= piece_hash_keys[captured][to];
        if (captured == pwP || captured == pbP) {
            material.pawnbb[captured] &= ~sqbit(to);
            pawnkey ^= piece_hash_keys[captured][to];
        }
    }

    board.squares[to] = piece;
    board.squares[from] = pEmpty;
    board.occupiedby[s] ^= sqbit(from) | sqbit(to);
    material.movepiece(piece, from, to);
    material.movepsqt(piece, from, to);
    key ^= piece_hash_keys[piece][from] ^ piece_hash_keys[piece][to];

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
        board.occupiedby[s] ^= sqbit(r.from) | sqbit(r.to);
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
    // The old rights, side and en-passant square leave the key and the new ones enter it; an unchanged
    // entry would leave it as it was.
    key ^= side_hash_keys[cW] ^ side_hash_keys[cB];
    if (castle != oldcastle) key ^= castle_hash_keys[oldcastle] ^ castle_hash_keys[castle];
    if (enpas != oldenpas) key ^= enpas_hash_keys[oldenpas] ^ enpas_hash_keys[enpas];
    board.key = key;
    board.pawnkey = pawnkey;
    if (plain && state == CheckNone) return detail::discovers(board, material, s, from);
    return incheck(board, material, s);
}

// Undoes the move of the last history record.
inline void takemove(cBoard& board, cMaterial& material, cHistory& history) {
    history.count -= 1;
    board.ply -= 1;
    const sUndo& u = history.entries[history.count];
    board.checkstate = history.checkstates[history.count];
    // The piece-square sums come back as recorded; the lists are put back step by step below.
    const cHistory::sPsqSums& sums = history.psqsums[history.count];
    material.psqope[cW] = sums.ope[cW];
    material.psqope[cB] = sums.ope[cB];
    material.psqend[cW] = sums.end[cW];
    material.psqend[cB] = sums.end[cB];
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
    board.occupiedby[mover] ^= sqbit(from) | sqbit(to);
    material.movepiece(piece, to, from);
    if (piece == pwP || piece == pbP) material.pawnbb[piece] ^= sqbit(to) | sqbit(from);

    if (captured != pEmpty) {
        board.occupiedby[mover ^ 1] |= sqbit(to);
        material.addpiece(captured, to);
        if (captured == pwP || captured == pbP) material.pawnbb[captured] |= sqbit(to);
    }

    if (FLAG(m) == FlagEP) {
        const unsigned victim = mover == cW ? pbP : pwP;
        const unsigned sq = mover == cW ? to - 16 : to + 16;
        board.squares[sq] = victim;
        board.occupiedby[mover ^ 1] |= sqbit(sq);
        material.addpiece(victim, sq);
        material.pawnbb[victim] |= sqbit(sq);
    } else if (PROMOTED(m) != 0) {
        const unsigned pawn = pawns[mover];
        // The promoted piece leaves its list before the pawn takes the square in the slot map.
        material.removepiece(piece, from);
        material.addpiece(pawn, from);
        board.squares[from] = pawn;
        material.pawnbb[pawn] |= sqbit(from);
    } else if (FLAG(m) == FlagCA) {
        const detail::RookStep r = detail::castlerook(mover, to);
        board.squares[r.to] = pEmpty;
        board.squares[r.from] = r.rook;
        board.occupiedby[mover] ^= sqbit(r.from) | sqbit(r.to);
        material.movepiece(r.rook, r.to, r.from);
    }
    board.side = mover;
}

void makenullmove(cBoard& board, cMaterial& material, cHistory& history);
void takenullmove(cBoard& board, cHistory& history);
