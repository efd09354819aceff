#include "board/makemove.h"

#include <cassert>
#include <cstdlib>
#include <iostream>

#include "board/attack.h"
#include "board/keys.h"
#include "board/tables.h"

namespace {
inline U64 bit(unsigned sq) { return 1ULL << squareto64[sq]; }

[[noreturn]] void prompieceerror() {
    std::cout << "\n prom piece error" << std::flush;
    std::exit(1);
}

// Pawn-specific part of a move: en passant removal, promotion or the double step's en-passant square.
template <unsigned Pawn>
inline void makepawn(cBoard& board, cMaterial& material, U64& key, unsigned move, unsigned from, unsigned to) {
    constexpr unsigned Other = Pawn == pwP ? pbP : pwP;
    constexpr int Behind = Pawn == pwP ? -16 : 16;
    board.fifty = 0;
    board.pawnkey ^= piece_hash_keys[Pawn][from] ^ piece_hash_keys[Pawn][to];
    material.pawnbb[Pawn] = (material.pawnbb[Pawn] & ~bit(from)) | bit(to);
    if (FLAG(move) == FlagEP) {
        const unsigned sq = to + Behind;
        board.squares[sq] = pEmpty;
        material.removepiece(Other, sq);
        material.removepsqt(Other, sq);
        key ^= piece_hash_keys[Other][sq];
        board.pawnkey ^= piece_hash_keys[Other][sq];
        material.pawnbb[Other] &= ~bit(sq);
    } else if (const unsigned prom = PROMOTED(move); prom != 0) {
        material.removepiece(Pawn, to);
        material.removepsqt(Pawn, to);
        key ^= piece_hash_keys[Pawn][to];
        board.pawnkey ^= piece_hash_keys[Pawn][to];
        material.pawnbb[Pawn] &= ~bit(to);
        constexpr unsigned base = Pawn == pwP ? 0 : 1;
        if (prom != pwN + base && prom != pwB + base && prom != pwR + base && prom != pwQ + base) prompieceerror();
        board.squares[to] = prom;
        material.addpiece(prom, to);
        material.addpsqt(prom, to);
        key ^= piece_hash_keys[prom][to];
    } else if (Pawn == pwP ? (ranks[from] == 1 && ranks[to] == 3) : (ranks[from] == 6 && ranks[to] == 4)) {
        board.enpas = to + Behind;
    }
}

struct RookStep {
    unsigned rook, from, to;
};

inline RookStep castlerook(unsigned side, unsigned kingto) {
    if (side == cW) return kingto == 6 ? RookStep{pwR, 7, 5} : RookStep{pwR, 0, 3};
    return kingto == 118 ? RookStep{pbR, 119, 117} : RookStep{pbR, 112, 115};
}
} // namespace

bool makemove(cBoard& board, cMaterial& material, cHistory& history, unsigned& move) {
    assert(history.hasroom());
    assert(board.ply < MaxPly);
    const unsigned s = board.side;
    const unsigned from = FROM(move), to = TO(move);
    const unsigned piece = board.squares[from];
    const unsigned captured = board.squares[to];

    sUndo& u = history.entries[history.count];
    u.move = move;
    u.captured = captured;
    u.castle = board.castle;
    u.enpas = board.enpas;
    u.fifty = board.fifty;
    u.key = board.key;
    u.pawnkey = board.pawnkey;

    U64 key = board.key ^ castle_hash_keys[board.castle] ^ side_hash_keys[s] ^ enpas_hash_keys[board.enpas];
    board.enpas = NoEnpas;
    board.castle &= castlebits[from] & castlebits[to];
    board.fifty += 1;

    board.squares[to] = piece;
    board.squares[from] = pEmpty;
    material.movepiece(piece, from, to);
    material.movepsqt(piece, from, to);
    key ^= piece_hash_keys[piece][from] ^ piece_hash_keys[piece][to];

    if (captured != pEmpty) {
        board.fifty = 0;
        material.removepiece(captured, to);
        material.removepsqt(captured, to);
        key ^= piece_hash_keys[captured][to];
        if (captured == pwP || captured == pbP) {
            material.pawnbb[captured] &= ~bit(to);
            board.pawnkey ^= piece_hash_keys[captured][to];
        }
    }

    if (piece == pwP) {
        makepawn<pwP>(board, material, key, move, from, to);
    } else if (piece == pbP) {
        makepawn<pbP>(board, material, key, move, from, to);
    }

    if (FLAG(move) == FlagCA) {
        const RookStep r = castlerook(s, to);
        board.squares[r.from] = pEmpty;
        board.squares[r.to] = r.rook;
        material.movepiece(r.rook, r.from, r.to);
        material.movepsqt(r.rook, r.from, r.to);
        key ^= piece_hash_keys[r.rook][r.from] ^ piece_hash_keys[r.rook][r.to];
    }

    board.side = s ^ 1;
    board.ply += 1;
    history.count += 1;
    board.key = key ^ castle_hash_keys[board.castle] ^ side_hash_keys[board.side] ^ enpas_hash_keys[board.enpas];
    return incheck(board, material, s);
}

void takemove(cBoard& board, cMaterial& material, cHistory& history) {
    history.count -= 1;
    board.ply -= 1;
    const sUndo& u = history.entries[history.count];
    const unsigned from = FROM(u.move), to = TO(u.move);
    const unsigned piece = board.squares[to];
    const unsigned mover = board.side ^ 1;

    board.key = u.key;
    board.pawnkey = u.pawnkey;
    board.fifty = u.fifty;
    board.enpas = u.enpas;
    board.setcastle(u.castle);

    board.squares[from] = piece;
    board.squares[to] = u.captured;
    material.movepiece(piece, to, from);
    material.movepsqt(piece, to, from);
    if (piece == pwP || piece == pbP) material.pawnbb[piece] = (material.pawnbb[piece] & ~bit(to)) | bit(from);

    if (u.captured != pEmpty) {
        material.addpiece(u.captured, to);
        material.addpsqt(u.captured, to);
        if (u.captured == pwP || u.captured == pbP) material.pawnbb[u.captured] |= bit(to);
    }

    if (FLAG(u.move) == FlagEP) {
        const unsigned victim = mover == cW ? pbP : pwP;
        const unsigned sq = mover == cW ? to - 16 : to + 16;
        board.squares[sq] = victim;
        material.addpiece(victim, sq);
        material.addpsqt(victim, sq);
        material.pawnbb[victim] |= bit(sq);
    } else if (PROMOTED(u.move) != 0) {
        const unsigned pawn = pawns[mover];
        material.addpiece(pawn, from);
        material.addpsqt(pawn, from);
        board.squares[from] = pawn;
        material.pawnbb[pawn] |= bit(from);
        material.removepiece(piece, from);
        material.removepsqt(piece, from);
    } else if (FLAG(u.move) == FlagCA) {
        const RookStep r = castlerook(mover, to);
        board.squares[r.to] = pEmpty;
        board.squares[r.from] = r.rook;
        material.movepiece(r.rook, r.to, r.from);
        material.movepsqt(r.rook, r.to, r.from);
    }
    board.side ^= 1;
}

void makenullmove(cBoard& board, cMaterial&, cHistory& history) {
    assert(history.hasroom());
    assert(board.ply < MaxPly);
    sUndo& u = history.entries[history.count];
    u.move = NullMove;
    u.captured = 0;
    u.castle = board.castle;
    u.enpas = board.enpas;
    u.fifty = board.fifty;
    u.key = board.key;
    u.pawnkey = board.pawnkey;
    board.key ^= side_hash_keys[board.side] ^ enpas_hash_keys[board.enpas];
    board.enpas = NoEnpas;
    board.side ^= 1;
    board.ply += 1;
    history.count += 1;
    board.key ^= side_hash_keys[board.side] ^ enpas_hash_keys[NoEnpas];
}

void takenullmove(cBoard& board, cHistory& history) {
    history.count -= 1;
    board.ply -= 1;
    const sUndo& u = history.entries[history.count];
    board.key = u.key;
    board.pawnkey = u.pawnkey;
    board.fifty = u.fifty;
    board.enpas = u.enpas;
    board.setcastle(u.castle);
    board.side ^= 1;
}
