/*
 * Resets, prints and logs the position record, and recomputes its hash keys from the squares so
 * the incrementally kept ones can be checked. Both printers go through one writer, so the screen
 * and the log show the same text.
 */
#include "board/board.h"

#include <iomanip>
#include <iostream>
#include <sstream>

#include "board/keys.h"
#include "board/log.h"
#include "board/tables.h"

// ply, key and pawnkey are left as they were; the setup code that calls this sets the keys after
// placing the pieces.
void cBoard::clearboard() {
    for (auto& s : squares) s = pEmpty;
    side = cNone;
    enpas = NoEnpas;
    fifty = 0;
    castle = 0;
    occupiedby[cW] = occupiedby[cB] = 0;
    for (U64& b : bypiece) b = 0;
    checkstate = CheckUnknown;
}

namespace {
void writeboard(std::ostream& out, const cBoard& b) {
    out << "\n";
    for (int r = 7; r >= 0; --r) {
        for (int f = 0; f < 8; ++f) out << std::setw(3) << piecechar(b.squares[fr2sq(f, r)]);
        out << "\n";
    }
    out << "\ncastle " << ((b.castle & CastleWK) ? 'K' : '-') << ((b.castle & CastleWQ) ? 'Q' : '-')
        << ((b.castle & CastleBK) ? 'k' : '-') << ((b.castle & CastleBQ) ? 'q' : '-') << "\n";
    out << "\n key " << b.key << "\n pawnkey " << b.pawnkey;
    out << "\n side " << b.side << " enpas " << b.enpas;
    // A square name is added only for an on-board value below 128; otherwise only the raw enpas
    // number appears.
    if (onboard(b.enpas) && b.enpas < 128) out << "(" << printsquare(b.enpas) << ")";
    out << " fifty " << b.fifty << " ply " << b.ply;
}
} // namespace

void cBoard::printboard() const {
    std::ostringstream s;
    writeboard(s, *this);
    std::cout << s.str();
}

void cBoard::logboard() const {
    logwith([this](std::ostream& log) { writeboard(log, *this); });
}

U64 genhashkey(const cBoard& board) {
    U64 key = 0;
    for (int i = 0; i < 64; ++i) {
        unsigned sq = squarefrom64[i];
        unsigned p = board.squares[sq];
        if (p != pEmpty) key ^= piece_hash_keys[p][sq];
    }
    // Each index is masked to its table's size, so any value of castle, side or enpas stays in
    // range.
    key ^= castle_hash_keys[board.castle & 15];
    key ^= side_hash_keys[board.side & 1];
    key ^= enpas_hash_keys[board.enpas & 127];
    return key;
}

U64 genpawnkey(const cBoard& board) {
    U64 key = 0;
    for (int i = 0; i < 64; ++i) {
        unsigned sq = squarefrom64[i];
        unsigned p = board.squares[sq];
        // Only pawns, using the same piece keys as genhashkey, so the pawn part of both keys
        // agrees.
        if (p == pwP || p == pbP) key ^= piece_hash_keys[p][sq];
    }
    return key;
}

bool checkkey(const cBoard& board) {
    U64 k = genhashkey(board);
    if (k != board.key) {
        std::cout << "\n real key = " << k << " key fail !!";
        return false;
    }
    // The pawn key is compared only once the full key matches; the first mismatch is printed and
    // ends the check.
    U64 pk = genpawnkey(board);
    if (pk != board.pawnkey) {
        std::cout << "\n real pawn key = " << pk << " pawn key fail !!";
        return false;
    }
    return true;
}
