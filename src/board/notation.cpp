#include "board/notation.h"

#include <cstdlib>
#include <iostream>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/tables.h"

#include <vector>

std::string printmove(tMove move) {
    std::string text = printsquare(FROM(move)) + printsquare(TO(move));
    switch (PROMOTED(move)) {
    case 0: break;
    case pwN:
    case pbN: text += 'n'; break;
    case pwB:
    case pbB: text += 'b'; break;
    case pwR:
    case pbR: text += 'r'; break;
    case pwQ:
    case pbQ: text += 'q'; break;
    default: std::cout << "\n prom piece print error" << std::flush; std::exit(1);
    }
    return text;
}

void printmovelong(tMove move) {
    std::cout << "->" << printsquare(FROM(move)) << "->" << printsquare(TO(move)) << " captured: ["
              << piecechar(CAPTURED(move)) << "] promoted to: [" << piecechar(PROMOTED(move)) << "]";
}

namespace {
// Scratch records for notation look-ups: big, so never on the stack.
cMovelist& scratchlist() {
    static cMovelist list;
    return list;
}
cHistory& scratchhistory() {
    static cHistory history;
    return history;
}

char pieceletter(unsigned piece) {
    switch (piece) {
    case pwN: case pbN: return 'N';
    case pwB: case pbB: return 'B';
    case pwR: case pbR: return 'R';
    case pwQ: case pbQ: return 'Q';
    case pwK: case pbK: return 'K';
    default: return '?';
    }
}

bool islegal(cBoard& board, cMaterial& material, cHistory& history, tMove move) {
    bool illegal = makemove(board, material, history, move);
    takemove(board, material, history);
    return !illegal;
}
} // namespace

bool moveiscastle(unsigned side, const cBoard& board, tMove move) {
    const unsigned from = FROM(move), to = TO(move);
    if (side == cW) return board.squares[from] == pwK && from == 4 && (to == 6 || to == 2);
    return board.squares[from] == pbK && from == 116 && (to == 118 || to == 114);
}

std::string movetosan(tMove move, cBoard& board, cMaterial& material, cHistory& history) {
    cMovelist& list = scratchlist();
    const unsigned p = board.ply;
    gen_all_moves(board, material, list, NullMove);
    bool found = false;
    std::string sign;
    std::vector<unsigned> ambiguous;
    const unsigned count = list.movecount[p];
    for (unsigned i = 0; i < count; ++i) {
        tMove m = list.moves[p][i];
        if (makemove(board, material, history, m)) {
            takemove(board, material, history);
            continue;
        }
        if (m != move) {
            takemove(board, material, history);
            continue;
        }
        found = true;
        if (incheck(board, material, board.side)) {
            gen_all_moves(board, material, list, NullMove);
            bool reply = false;
            for (unsigned j = 0; j < list.movecount[p + 1] && !reply; ++j) {
                tMove r = list.moves[p + 1][j];
                reply = !makemove(board, material, history, r);
                takemove(board, material, history);
            }
            sign = reply ? "+" : "#";
        }
        takemove(board, material, history);
        break;
    }
    if (!found) {
        std::cout << "\n MOVE NOT FOUND " << printmove(move) << " ";
        return " error san";
    }
    const unsigned from = FROM(move), to = TO(move);
    const unsigned piece = board.squares[from];
    for (unsigned i = 0; i < count; ++i) {
        tMove m = list.moves[p][i];
        if (m == move || TO(m) != to || board.squares[FROM(m)] != piece) continue;
        if (islegal(board, material, history, m)) ambiguous.push_back(FROM(m));
    }

    std::string san;
    const std::string tosq = printsquare(to);
    const char fromfile = filetostr[files[from]];
    if (moveiscastle(board.side, board, move)) {
        san = (to == 6 || to == 118) ? "O-O" : "O-O-O";
    } else if (const unsigned prom = PROMOTED(move); prom != 0) {
        if (moveiscapture(move)) san += std::string(1, fromfile) + "x";
        san += tosq + "=";
        const char letter = pieceletter(prom);
        if (letter == '?' || prom == pwK || prom == pbK) {
            std::cout << " \n san prom problems";
        } else {
            san += letter;
        }
    } else if (piece == pwP || piece == pbP) {
        if (moveiscapture(move)) san += std::string(1, fromfile) + "x";
        san += tosq;
    } else {
        san += pieceletter(piece);
        if (!ambiguous.empty()) {
            bool samefile = false, samerank = false;
            for (unsigned sq : ambiguous) {
                samefile |= files[sq] == files[from];
                samerank |= ranks[sq] == ranks[from];
            }
            if (!samefile) {
                san += fromfile;
            } else if (!samerank) {
                san += ranktostr[ranks[from]];
            } else {
                san += fromfile;
                san += ranktostr[ranks[from]];
            }
        }
        if (moveiscapture(move)) san += "x";
        san += tosq;
    }
    return san + sign;
}

tMove santomove(std::string san, cBoard& board, cMaterial& material) {
    // Annotation suffixes never change the move.
    while (!san.empty() && (san.back() == '+' || san.back() == '#' || san.back() == '!' || san.back() == '?'))
        san.pop_back();
    if (san.empty()) return NullMove;
    const unsigned s = board.side;

    bool castling = false;
    unsigned castleto = 0;
    unsigned kind = pEmpty; // piece code for the side to move
    unsigned promotion = 0;
    int wantfile = -1, wantrank = -1;
    unsigned to = 128;

    if (san == "O-O" || san == "0-0") {
        castling = true;
        castleto = s == cW ? 6 : 118;
    } else if (san == "O-O-O" || san == "0-0-0") {
        castling = true;
        castleto = s == cW ? 2 : 114;
    } else {
        std::string body = san;
        const unsigned char first = static_cast<unsigned char>(body[0]);
        if (first >= 'a' && first <= 127) {
            if (first > 'h') {
                chartofile(body[0]);
                return NullMove;
            }
            kind = pawns[s];
        } else {
            switch (body[0]) {
            case 'B': kind = pwB + s; break;
            case 'K': kind = pwK + s; break;
            case 'N': kind = pwN + s; break;
            case 'Q': kind = pwQ + s; break;
            case 'R': kind = pwR + s; break;
            default: std::cout << "\n piece unidentified"; return NullMove;
            }
            body.erase(0, 1);
        }
        // Promotion: "=Q", or for a pawn a bare trailing piece letter ("e8Q").
        const auto eq = body.find('=');
        if (eq != std::string::npos) {
            const char c = body.back();
            switch (c) {
            case 'N': promotion = pwN + s; break;
            case 'B': promotion = pwB + s; break;
            case 'R': promotion = pwR + s; break;
            case 'Q': promotion = pwQ + s; break;
            default: std::cout << "\n sanmove prom piece not found"; break;
            }
            body.erase(eq);
        } else if (kind == pawns[s] && !body.empty() && std::string("NBRQ").find(body.back()) != std::string::npos) {
            const char c = body.back();
            promotion = (c == 'N' ? pwN : c == 'B' ? pwB : c == 'R' ? pwR : pwQ) + s;
            body.pop_back();
        }
        std::string squares;
        for (char c : body)
            if (c != 'x' && c != ':' && c != '-') squares += c;
        if (squares.size() < 2 || squares.size() > 4) return NullMove;
        const std::size_t n = squares.size();
        const unsigned tf = chartofile(squares[n - 2]);
        const unsigned tr = chartorank(squares[n - 1]);
        if (tf > 7 || tr > 7) return NullMove;
        to = fr2sq(tf, tr);
        for (std::size_t i = 0; i + 2 < n; ++i) {
            const char c = squares[i];
            if (c >= 'a' && c <= 'h') {
                wantfile = c - 'a';
            } else if (c >= '1' && c <= '8') {
                wantrank = c - '1';
            } else {
                return NullMove;
            }
        }
    }

    cMovelist& list = scratchlist();
    cHistory& history = scratchhistory();
    history.count = 0;
    gen_all_moves(board, material, list, NullMove);
    const unsigned p = board.ply;
    tMove result = NullMove;
    for (unsigned i = 0; i < list.movecount[p]; ++i) {
        const tMove m = list.moves[p][i];
        if (castling) {
            if (FLAG(m) != FlagCA || TO(m) != castleto) continue;
        } else {
            if (FLAG(m) == FlagCA || TO(m) != to || board.squares[FROM(m)] != kind) continue;
            if (PROMOTED(m) != promotion) continue;
            if (wantfile >= 0 && files[FROM(m)] != wantfile) continue;
            if (wantrank >= 0 && ranks[FROM(m)] != wantrank) continue;
        }
        if (!islegal(board, material, history, m)) continue;
        if (result != NullMove) return NullMove; // ambiguous: names no single move
        result = m;
    }
    return result;
}
