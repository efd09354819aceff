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

// A piece of side S from one square to an empty one: the board, its bitboards and its list (not the
// sums or keys).
template <unsigned S>
[[gnu::always_inline]] inline void shiftpieceof(cBoard& board, cMaterial& material, unsigned piece,
                                                unsigned from, unsigned to) {
    board.squares[from] = pEmpty;
    board.squares[to] = piece;
    board.occupiedby[S] ^= sqbit(from) | sqbit(to);
    board.bypiece[piece] ^= sqbit(from) | sqbit(to);
    material.shiftpiece(piece, from, to);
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
        board.bypiece[Other] ^= sqbit(sq);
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
        board.bypiece[Pawn] &= ~sqbit(to);
        if (prom != pwN + Base && prom != pwB + Base && prom != pwR + Base && prom != pwQ + Base)
            prompieceerror();
        board.squares[to] = prom;
        board.bypiece[prom] |= sqbit(to);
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
inline bool discovers(const cBoard& board, unsigned s, unsigned ksq, unsigned from) {
    const unsigned delta = from - ksq + 128;
    if (!(bitsfromdelta[delta] & pcebits[pwQ])) return false;
    const unsigned k = dirfromdelta[delta];
    const U64 set = raymask[k][ksq] & board.occupied();
    if (!set) return false;
    const unsigned t = squarefrom64[rayrises[k] ? std::countr_zero(set) : 63 - std::countl_zero(set)];
    const unsigned p = board.squares[t];
    return cMaterial::colourof(p) != s && (bitsfromdelta[ksq - t + 128] & pcebits[p]);
}

// Whether side s's king on ksq is attacked, when it was not before the opponent's last move, a move
// from `from` to `to` that was neither castling nor en passant: only the piece now on `to` or a line
// opened through `from` can reach it.
inline bool checkedbylastmove(const cBoard& board, unsigned s, unsigned ksq, unsigned from, unsigned to) {
    const unsigned p = board.squares[to];
    const unsigned delta = ksq - to + 128;
    if (bitsfromdelta[delta] & pcebits[p]) {
        constexpr int slider = pcebits[pwB] | pcebits[pwR] | pcebits[pwQ];
        if (!(pcebits[p] & slider) || !(between(to, ksq, dirfromdelta[delta]) & board.occupied()))
            return true;
    }
    return discovers(board, s, ksq, from);
}

// isattack, called out of line where it is the rarer way.
[[gnu::noinline]] inline bool attackedoutofline(const cBoard& board, const cMaterial& material, unsigned side,
                                                unsigned sq) {
    return isattack(board, material, side, sq);
}

// CheckGiven or CheckNone for side S to move, from what the position knows or by a test.
template <unsigned S>
inline unsigned resolvecheck(const cBoard& board, const cMaterial& material, unsigned info) {
    const unsigned known = info & 3;
    if (known == CheckNone || known == CheckGiven) return known;
    const unsigned ksq = material.pcelist[pwK + S][1];
    const tMove last = info >> 8;
    const bool attacked = known == CheckByLastMove && FLAG(last) == FlagE
                              ? checkedbylastmove(board, S, ksq, FROM(last), TO(last))
                              : attackedoutofline(board, material, S ^ 1, ksq);
    return attacked ? CheckGiven : CheckNone;
}
} // namespace detail

namespace detail {
// The first part of every make by side S: the check state of the position (asked once, by its first
// move that can use it: whether the mover is in check decides how much of the legality test is
// needed) and the records the take-back reads. Returns the check state as it stood.
template <unsigned S>
[[gnu::always_inline]] inline unsigned recordmove(cBoard& board, const cMaterial& material, cHistory& history,
                                                  const tMove m, unsigned captured, bool plain) {
    const unsigned n = history.count;
    const unsigned info = board.checkstate;
    unsigned state = info & 3;
    if (plain && (state == CheckUnknown || state == CheckByLastMove))
        state = resolvecheck<S>(board, material, info);
    history.checkstates[n] = (info & ~3u) | state;
    history.psqsums[n] = {{material.psqope[cW], material.psqope[cB]},
                          {material.psqend[cW], material.psqend[cB]}};
    sUndo& u = history.entries[n];
    u.move = m;
    u.captured = captured;
    u.castle = board.castle;
    u.enpas = board.enpas;
    u.fifty = board.fifty;
    u.key = board.key;
    u.pawnkey = board.pawnkey;
    return (info & ~3u) | state;
}

// The last part: the counters, and whether the mover's king is left attacked. A legal move leaves the
// mover safe; the opponent, safe before the move, can then be checked only by this move (unless it
// was castling or en passant, which the test sees in the flag).
template <unsigned S>
[[gnu::always_inline]] inline bool finishmove(cBoard& board, const cMaterial& material, cHistory& history,
                                              const tMove m, unsigned info, bool plain) {
    board.side = S ^ 1;
    board.ply += 1;
    history.count += 1;
    const unsigned ksq = material.pcelist[pwK + S][1];
    const bool illegal = plain && (info & 3) == CheckNone ? discovers(board, S, ksq, FROM(m))
                                                          : attackedoutofline(board, material, S ^ 1, ksq);
    const unsigned bylast = (info & CheckOtherSafe) ? CheckByLastMove | ((m & 0xFFFF) << 8) : CheckUnknown;
    board.checkstate = bylast | (illegal ? 0u : unsigned{CheckOtherSafe});
    return illegal;
}

// The castle-rights, side and en-passant keys of a move: the old entries leave the key and the new
// ones enter it; an unchanged entry would leave it as it was.
inline U64 statekeys(unsigned oldcastle, unsigned castle, unsigned oldenpas, unsigned enpas) {
    U64 k = side_hash_keys[cW] ^ side_hash_keys[cB];
    if (castle != oldcastle) k ^= castle_hash_keys[oldcastle] ^ castle_hash_keys[castle];
    if (enpas != oldenpas) k ^= enpas_hash_keys[oldenpas] ^ enpas_hash_keys[enpas];
    return k;
}

// The piece of the other side that a move by side S captures on `to` leaves the board, its list, the
// sums and the keys.
template <unsigned S>
[[gnu::always_inline]] inline void takeoff(cBoard& board, cMaterial& material, U64& key, U64& pawnkey,
                                           unsigned captured, unsigned to) {
    const U64 tobit = sqbit(to);
    board.occupiedby[S ^ 1] ^= tobit;
    board.bypiece[captured] ^= tobit;
    material.removepiece(captured, to);
    material.removepsqt(captured, to);
    key ^= piece_hash_keys[captured][to];
    if (captured == pwP || captured == pbP) {
        material.pawnbb[captured] &= ~tobit;
        pawnkey ^= piece_hash_keys[captured][to];
    }
}

// makemove for the side S to move, any move (the moved piece is S's, a captured piece the other
// side's). Castling, en passant and promotions come here; the other moves take makeside's shorter way.
template <unsigned S>
[[gnu::noinline]] bool makeany(cBoard& board, cMaterial& material, cHistory& history, const tMove m) {
    constexpr unsigned Pawn = pwP + S, King = pwK + S;
    const unsigned from = FROM(m), to = TO(m);
    unsigned* const squares = board.squares;
    const unsigned piece = squares[from];
    const unsigned captured = squares[to];
    const unsigned oldcastle = board.castle, oldenpas = board.enpas;
    U64 key = board.key, pawnkey = board.pawnkey;
    const bool plain = piece != King && FLAG(m) != FlagEP;
    const unsigned info = recordmove<S>(board, material, history, m, captured, plain);

    const unsigned castle = oldcastle & castlebits[from] & castlebits[to];
    unsigned enpas = NoEnpas;
    unsigned fifty = board.fifty + 1;

    // The captured piece leaves its list before the mover takes its square in the slot map.
    if (captured != pEmpty) {
        fifty = 0;
        takeoff<S>(board, material, key, pawnkey, captured, to);
    }

    shiftpieceof<S>(board, material, piece, from, to);
    material.movepsqt(piece, from, to);
    key ^= piece_hash_keys[piece][from] ^ piece_hash_keys[piece][to];

    if (piece == Pawn) {
        fifty = 0;
        makepawn<Pawn>(board, material, key, pawnkey, enpas, m, from, to);
    } else if (FLAG(m) == FlagCA) {
        const RookStep r = castlerook(S, to);
        shiftpieceof<S>(board, material, r.rook, r.from, r.to);
        material.movepsqt(r.rook, r.from, r.to);
        key ^= piece_hash_keys[r.rook][r.from] ^ piece_hash_keys[r.rook][r.to];
    }

    board.castle = castle;
    board.enpas = enpas;
    board.fifty = fifty;
    board.key = key ^ statekeys(oldcastle, castle, oldenpas, enpas);
    board.pawnkey = pawnkey;
    return finishmove<S>(board, material, history, m, info, plain);
}

// makemove for side S. A move that is neither castling, en passant nor a promotion changes the board
// on its two squares only (and sets the en-passant square of a double step).
template <unsigned S>
[[gnu::always_inline]] inline bool makeside(cBoard& board, cMaterial& material, cHistory& history,
                                            const tMove m) {
    if (m & SpecialMoveBits) [[unlikely]]
        return makeany<S>(board, material, history, m);
    constexpr unsigned Pawn = pwP + S, King = pwK + S;
    const unsigned from = FROM(m), to = TO(m);
    unsigned* const squares = board.squares;
    const unsigned piece = squares[from];
    const unsigned captured = squares[to];
    const bool plain = piece != King;
    const unsigned info = recordmove<S>(board, material, history, m, captured, plain);
    const U64 frombit = sqbit(from), tobit = sqbit(to);

    U64 key = piece_hash_keys[piece][from] ^ piece_hash_keys[piece][to];
    unsigned fifty = board.fifty + 1;
    // The captured piece leaves its list before the mover takes its square in the slot map.
    if (captured != pEmpty) {
        fifty = 0;
        takeoff<S>(board, material, key, board.pawnkey, captured, to);
    }
    shiftpieceof<S>(board, material, piece, from, to);
    material.movepsqt(piece, from, to);

    unsigned enpas = NoEnpas;
    if (piece == Pawn) {
        fifty = 0;
        board.pawnkey ^= piece_hash_keys[Pawn][from] ^ piece_hash_keys[Pawn][to];
        material.pawnbb[Pawn] ^= frombit | tobit;
        if (S == cW ? (ranks[from] == 1 && ranks[to] == 3) : (ranks[from] == 6 && ranks[to] == 4))
            enpas = S == cW ? to - 16 : to + 16;
    }
    const unsigned oldcastle = board.castle, oldenpas = board.enpas;
    const unsigned castle = oldcastle & castlebits[from] & castlebits[to];
    board.castle = castle;
    board.enpas = enpas;
    board.fifty = fifty;
    board.key ^= key ^ statekeys(oldcastle, castle, oldenpas, enpas);
    return finishmove<S>(board, material, history, m, info, plain);
}

// The first part of every take-back of a move by side S: the counters, the check state, the sums and
// the recorded fields. Returns the record.
template <unsigned S>
[[gnu::always_inline]] inline const sUndo& restoremove(cBoard& board, cMaterial& material,
                                                       cHistory& history) {
    const unsigned n = history.count - 1;
    history.count = n;
    board.ply -= 1;
    board.side = S;
    const sUndo& u = history.entries[n];
    board.checkstate = history.checkstates[n];
    // The piece-square sums come back as recorded; the lists are put back step by step.
    const cHistory::sPsqSums& sums = history.psqsums[n];
    material.psqope[cW] = sums.ope[cW];
    material.psqope[cB] = sums.ope[cB];
    material.psqend[cW] = sums.end[cW];
    material.psqend[cB] = sums.end[cB];
    board.key = u.key;
    board.pawnkey = u.pawnkey;
    board.fifty = u.fifty;
    board.enpas = u.enpas;
    // A make only ever clears rights, so the recorded rights are the rights before it.
    board.castle = u.castle;
    return u;
}

// The mover and the captured piece of a move by side S back on their two squares.
template <unsigned S>
[[gnu::always_inline]] inline void putback(cBoard& board, cMaterial& material, const tMove m,
                                           unsigned captured) {
    constexpr unsigned O = S ^ 1;
    constexpr unsigned Pawn = pwP + S;
    const unsigned from = FROM(m), to = TO(m);
    unsigned* const squares = board.squares;
    const unsigned piece = squares[to];
    const U64 frombit = sqbit(from), tobit = sqbit(to);
    squares[from] = piece;
    squares[to] = captured;
    board.occupiedby[S] ^= frombit | tobit;
    board.bypiece[piece] ^= frombit | tobit;
    material.shiftpiece(piece, to, from);
    if (piece == Pawn) material.pawnbb[Pawn] ^= tobit | frombit;
    if (captured != pEmpty) {
        board.occupiedby[O] |= tobit;
        board.bypiece[captured] |= tobit;
        material.addpiece(captured, to);
        if (captured == pwP || captured == pbP) material.pawnbb[captured] |= tobit;
    }
}

// takemove of any move by side S; castling, en passant and promotions come here.
template <unsigned S> [[gnu::noinline]] void takeany(cBoard& board, cMaterial& material, cHistory& history) {
    constexpr unsigned O = S ^ 1;
    constexpr unsigned Pawn = pwP + S;
    const sUndo& u = restoremove<S>(board, material, history);
    const tMove m = u.move;
    const unsigned from = FROM(m), to = TO(m);
    putback<S>(board, material, m, u.captured);
    unsigned* const squares = board.squares;
    if (FLAG(m) == FlagEP) {
        constexpr unsigned victim = pwP + O;
        const unsigned sq = S == cW ? to - 16 : to + 16;
        squares[sq] = victim;
        board.occupiedby[O] |= sqbit(sq);
        board.bypiece[victim] |= sqbit(sq);
        material.addpiece(victim, sq);
        material.pawnbb[victim] |= sqbit(sq);
    } else if (PROMOTED(m) != 0) {
        // The promoted piece leaves its list before the pawn takes the square in the slot map.
        board.bypiece[squares[from]] &= ~sqbit(from);
        board.bypiece[Pawn] |= sqbit(from);
        material.removepiece(squares[from], from);
        material.addpiece(Pawn, from);
        squares[from] = Pawn;
        material.pawnbb[Pawn] |= sqbit(from);
    } else if (FLAG(m) == FlagCA) {
        const RookStep r = castlerook(S, to);
        shiftpieceof<S>(board, material, r.rook, r.to, r.from);
    }
}

// takemove of a move by side S; a move that is neither castling, en passant nor a promotion is put back
// on its two squares.
template <unsigned S>
[[gnu::always_inline]] inline void takeside(cBoard& board, cMaterial& material, cHistory& history) {
    const tMove m = history.entries[history.count - 1].move;
    if (m & SpecialMoveBits) [[unlikely]] {
        takeany<S>(board, material, history);
        return;
    }
    const sUndo& u = restoremove<S>(board, material, history);
    putback<S>(board, material, m, u.captured);
}
} // namespace detail

// Plays the move for the side to move; true when it leaves the mover's own king attacked (illegal:
// the caller takes it back). The callers keep the history below its capacity and the ply below MaxPly.
[[gnu::always_inline]] inline bool makemove(cBoard& board, cMaterial& material, cHistory& history,
                                            unsigned& move) {
    assert(history.hasroom());
    assert(board.ply < MaxPly);
    return board.side == cW ? detail::makeside<cW>(board, material, history, move)
                            : detail::makeside<cB>(board, material, history, move);
}

// Whether the side to move is in check; the answer is kept in the position for its moves.
inline bool sidetomoveincheck(cBoard& board, const cMaterial& material) {
    const unsigned info = board.checkstate;
    const unsigned state = board.side == cW ? detail::resolvecheck<cW>(board, material, info)
                                            : detail::resolvecheck<cB>(board, material, info);
    board.checkstate = (info & ~3u) | state;
    return state == CheckGiven;
}

// Undoes the move of the last history record.
[[gnu::always_inline]] inline void takemove(cBoard& board, cMaterial& material, cHistory& history) {
    if (board.side == cB)
        detail::takeside<cW>(board, material, history);
    else
        detail::takeside<cB>(board, material, history);
}

void makenullmove(cBoard& board, cMaterial& material, cHistory& history);
void takenullmove(cBoard& board, cHistory& history);
