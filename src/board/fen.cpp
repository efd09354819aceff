/*
 * Parses FEN text into a working copy of the board, tests it step by step and commits it only when
 * every test passes; also writes a board back as FEN and mirrors a position colour for colour. The
 * order matters: squares, then side, rights and en passant, then counts and the check test, then
 * rights pruned against the pieces, and the keys last, since they cover all of these. mirrorboard
 * rebuilds through the same setters and recomputes keys and piece lists.
 */
#include "board/fen.h"

#include <iostream>
#include <vector>

#include "board/attack.h"
#include "board/log.h"
#include "board/strutil.h"
#include "board/tables.h"

namespace {
unsigned piececode(char c) {
    switch (c) {
    case 'P': return pwP;
    case 'p': return pbP;
    case 'N': return pwN;
    case 'n': return pbN;
    case 'B': return pwB;
    case 'b': return pbB;
    case 'R': return pwR;
    case 'r': return pbR;
    case 'Q': return pwQ;
    case 'q': return pbQ;
    case 'K': return pwK;
    case 'k': return pbK;
    // pEmpty doubles as the answer for an unknown character, which the caller rejects; digits are
    // handled before this is called.
    default: return pEmpty;
    }
}

// Piece counts a legal game can reach and the piece lists can hold. They are counted from the
// squares, before any piece list is filled: a list holds at most ten pieces of one kind.
bool countsfit(const unsigned* squares) {
    unsigned pcenum[13] = {};
    // Counted over the 64 real squares; every code, pEmpty included, indexes pcenum.
    for (int i = 0; i < 64; ++i) ++pcenum[squares[squarefrom64[i]]];
    for (unsigned c = cW; c <= cB; ++c) {
        unsigned pawn = pawns[c];
        if (pcenum[kings[c]] != 1) {
            std::cout << "\n ERROR FEN - " << (c == cW ? "white" : "black") << " needs exactly one king ";
            return false;
        }
        unsigned total = 0;
        // Codes c+1, c+3, ... up to pbK share one parity, which is one colour's, so this sums that
        // colour's pawns, pieces and king.
        for (unsigned p = c + 1; p <= pbK; p += 2) total += pcenum[p];
        if (pcenum[pawn] > 8 || total > 16) {
            std::cout << "\n ERROR FEN - too many pieces for " << (c == cW ? "white " : "black ");
            return false;
        }
        for (unsigned p = pawn + 2; p <= pbQ; p += 2) {
            // Each kind is bounded together with the pawns that could promote to it: three queens
            // and eight pawns make 11 and are rejected.
            if (pcenum[p] + pcenum[pawn] > 10) {
                std::cout << "\n ERROR FEN - too many pieces of one kind < " << piecechar(p) << " >";
                return false;
            }
        }
    }
    return true;
}

// An en-passant square stands behind a pawn that has just made a double step.
bool enpasplausible(const cBoard& b, unsigned sq) {
    if (sq >= 128 || !onboard(sq)) return false;
    // With white to move the square must be on rank index 5: after d7-d5 the square d6 and the
    // square above it, d7, are empty, and the square below, d5, holds the black pawn.
    if (b.side == cW) {
        if (ranks[sq] != 5) return false;
        return b.squares[sq] == pEmpty && b.squares[sq + 16] == pEmpty && b.squares[sq - 16] == pbP;
    }
    if (ranks[sq] != 2) return false;
    return b.squares[sq] == pEmpty && b.squares[sq - 16] == pEmpty && b.squares[sq + 16] == pwP;
}

// A right is kept only while its king and rook stand on their starting squares.
unsigned saneCastle(const cBoard& b, unsigned castle) {
    unsigned kept = 0;
    // A right without its king and rook in place is dropped without an error message.
    if ((castle & CastleWK) && b.squares[4] == pwK && b.squares[7] == pwR) kept |= CastleWK;
    if ((castle & CastleWQ) && b.squares[4] == pwK && b.squares[0] == pwR) kept |= CastleWQ;
    if ((castle & CastleBK) && b.squares[116] == pbK && b.squares[119] == pbR) kept |= CastleBK;
    if ((castle & CastleBQ) && b.squares[116] == pbK && b.squares[112] == pbR) kept |= CastleBQ;
    return kept;
}
} // namespace

bool setepdposition(std::string text, cBoard& board, cMaterial& material, cHistory& history) {
    // Working on a copy leaves the caller's board untouched on every early return; clearboard
    // keeps the copy's ply, which no FEN field sets.
    cBoard b = board;
    b.clearboard();

    std::vector<std::string> fields;
    stringsplitter(text, ' ', fields);
    // Four fields are required; the fifty counter is optional, and the move-number field is never
    // read.
    if (fields.size() < 4) {
        std::cout << "\n ERROR FEN - Too few parameters supplied. ";
        std::cout << "\n String supplied: " << text;
        std::cout << "\n sections read in: ";
        for (std::size_t i = 0; i < fields.size(); ++i) std::cout << "\n" << i << " < " << fields[i] << " >";
        return false;
    }
    logonly(" setting position fen : \n", text, "\n");

    std::vector<std::string> rankstexts;
    stringsplitter(fields[0], '/', rankstexts);
    if (rankstexts.size() != 8) {
        std::cout << "\n ERROR FEN - Too few/many ranks supplied. ";
        std::cout << "\n sections read in: ";
        for (std::size_t i = 0; i < rankstexts.size(); ++i)
            std::cout << "\n" << i << " < " << rankstexts[i] << " >";
        return false;
    }
    for (unsigned i = 0; i < 8; ++i) {
        unsigned file = 0;
        for (char c : rankstexts[i]) {
            if (c >= '1' && c <= '8') {
                file += static_cast<unsigned>(c - '0');
            } else {
                unsigned p = piececode(c);
                if (p == pEmpty) {
                    std::cout << "\n piece char error <" << c << ">";
                    return false;
                }
                // A piece past the eighth file is not placed, and the test below then rejects the
                // rank: the ninth p of ppppppppp brings file to 9.
                if (file < 8) b.setpiece(p, fr2sq(file, 7 - i));
                ++file;
            }
            if (file > 8) {
                std::cout << "\n ERROR FEN - Too many files in a rank. ";
                std::cout << "\n rank read in: ";
                std::cout << "\n" << i << " < " << rankstexts[i] << " >";
                return false;
            }
        }
    }
    const std::string& sidefield = fields[1];
    if (!sidefield.empty() && sidefield[0] == 'w') {
        b.setside(cW);
    } else if (!sidefield.empty() && sidefield[0] == 'b') {
        b.setside(cB);
    } else {
        std::cout << "\n SIDE error - input < " << sidefield << " >";
        return false;
    }
    // Letters only add rights, so repeated letters are harmless; rights are pruned against the
    // pieces further down.
    for (char c : fields[2]) {
        switch (c) {
        case '-': break;
        case 'K': b.setcastle(CastleWK); break;
        case 'Q': b.setcastle(CastleWQ); break;
        case 'k': b.setcastle(CastleBK); break;
        case 'q': b.setcastle(CastleBQ); break;
        default: std::cout << "\n castle error - input < " << fields[2] << " >"; return false;
        }
    }
    // A malformed or implausible square is dropped without an error; "-" has one character and
    // sets nothing.
    if (fields[3].size() == 2) {
        unsigned sq = str2sq(fields[3]);
        if (enpasplausible(b, sq)) b.setenpas(sq);
    }
    if (fields.size() >= 5) {
        int n = strtoint(fields[4], 0);
        b.setfifty(n < 0 || n > 100 ? 0 : static_cast<unsigned>(n));
    }

    for (unsigned f = 0; f < 8; ++f) {
        unsigned p1 = b.squares[fr2sq(f, 0)], p8 = b.squares[fr2sq(f, 7)];
        if (p1 == pwP || p1 == pbP || p8 == pwP || p8 == pbP) {
            std::cout << "\n ERROR FEN - pawn on the first or last rank < " << fields[0] << " >";
            return false;
        }
    }
    // Counts come before setpiecelists, whose lists hold at most ten pieces of a kind, and they
    // guarantee the single king that incheck looks up in the lists.
    if (!countsfit(b.squares)) return false;
    cMaterial m;
    m.setpiecelists(b.squares);
    // The side that has just moved may not be left in check.
    if (incheck(b, m, b.side ^ 1)) {
        std::cout << "\n ERROR FEN - side not to move is in check < " << text << " >";
        return false;
    }
    // Rights are final before the key is made, because genhashkey covers them.
    b.castle = saneCastle(b, b.castle);
    b.setkey(genhashkey(b));
    b.setpawnkey(genpawnkey(b));

    board = b;
    material = m;
    history.clearhistory();
    return true;
}

std::string fenfromboard(const cBoard& board, const cMaterial&) {
    std::string fen;
    for (int r = 7; r >= 0; --r) {
        int empty = 0;
        for (int f = 0; f < 8; ++f) {
            unsigned p = board.squares[fr2sq(f, r)];
            if (p == pEmpty) {
                ++empty;
                continue;
            }
            // A run of empty squares is written as one digit before the next piece or at the
            // rank's end, giving texts such as r3k2r.
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += piecechar(p);
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (r > 0) fen += '/';
    }
    fen += ' ';
    fen += colourchar(board.side & 1);
    fen += ' ';
    if (board.castle == 0) fen += '-';
    if (board.castle & CastleWK) fen += 'K';
    if (board.castle & CastleWQ) fen += 'Q';
    if (board.castle & CastleBK) fen += 'k';
    if (board.castle & CastleBQ) fen += 'q';
    fen += ' ';
    fen += onboard(board.enpas) && board.enpas < 128 ? printsquare(board.enpas) : std::string("-");
    // 1 + ply/2 gives move 1 for ply 0 and 1, and move 2 for ply 2.
    fen += ' ' + std::to_string(board.fifty) + ' ' + std::to_string(1 + board.ply / 2);
    return fen;
}

void mirrorboard(cBoard& board, cMaterial& material, cHistory& history) {
    // Side, fifty, en passant and rights are saved first because clearboard wipes them.
    const unsigned side = board.side, fifty = board.fifty, enpas = board.enpas, castle = board.castle;
    unsigned squares[128];
    for (int i = 0; i < 128; ++i) squares[i] = board.squares[i];
    board.clearboard();
    material.clearpcelists();
    history.clearhistory();
    for (int i = 0; i < 64; ++i) {
        unsigned s = squarefrom64[i];
        unsigned p = squares[s];
        if (p == pEmpty) continue;
        // Odd and even codes are the two colours, so the neighbouring code is the same kind in the
        // other colour.
        unsigned q = (p & 1) ? p + 1 : p - 1;
        board.setpiece(q, sqrev[s]);
    }
    board.setside(side ^ 1);
    unsigned c = 0;
    if (castle & CastleWK) c |= CastleBK;
    if (castle & CastleWQ) c |= CastleBQ;
    if (castle & CastleBK) c |= CastleWK;
    if (castle & CastleBQ) c |= CastleWQ;
    board.setcastle(c);
    if (onboard(enpas) && enpas < 128) board.setenpas(sqrev[enpas]);
    board.setfifty(fifty);
    // Keys and piece lists are rebuilt last, from the finished squares; the history has been
    // emptied, so positions before the mirror never count as repetitions.
    board.setkey(genhashkey(board));
    board.setpawnkey(genpawnkey(board));
    material.setpiecelists(board.squares);
}
