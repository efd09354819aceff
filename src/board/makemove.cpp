/*
 * Passes the turn without moving a piece. makenullmove saves the state in the next history record,
 * flips the side, clears the en-passant square and updates the key. takenullmove restores the
 * state from that record in reverse. Also holds the exit taken on an invalid promotion code.
 */
#include "board/makemove.h"

#include <cassert>
#include <cstdlib>
#include <iostream>

namespace detail {
void prompieceerror() {
    std::cout << "\n prom piece error" << std::flush;
    std::exit(1);
}
} // namespace detail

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
    // The side to move next was the side not to move; the passing side, known safe, stays safe.
    const unsigned info = board.checkstate;
    history.checkstates[history.count] = info;
    // A null move gives no check, so an opponent known safe is now known not in check; otherwise
    // its state is left to be tested.
    const unsigned next = (info & CheckOtherSafe) ? CheckNone : CheckUnknown;
    board.checkstate = next | ((info & 3) == CheckNone ? unsigned{CheckOtherSafe} : 0u);
    // The old side and en-passant keys leave the hash here; the new ones enter once the side and
    // square are updated.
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
    board.checkstate = history.checkstates[history.count];
    board.key = u.key;
    board.pawnkey = u.pawnkey;
    board.fifty = u.fifty;
    board.enpas = u.enpas;
    board.setcastle(u.castle);
    board.side ^= 1;
}
