#include "board/notation.h"

#include <iostream>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/tables.h"

std::string printmove(tMove move) {
    std::string text = printsquare(FROM(move)) + printsquare(TO(move));
    switch (PROMOTED(move)) {
    case 0:
        break;
    case pwN:
    case pbN:
        text += 'n';
        break;
    case pwB:
    case pbB:
        text += 'b';
        break;
    case pwR:
    case pbR:
        text += 'r';
        break;
    case pwQ:
    case pbQ:
        text += 'q';
        break;
    default:
        // A word from outside (a damaged book record, say) can carry any code. Its text is only ever
        // shown or logged, so the piece is written as '?' and the program goes on; the printer has no
        // side effect, as it is called in the middle of log and protocol lines.
        text += '?';
        break;
    }
    return text;
}

void printmovelong(tMove move) {
    // A code beyond the piece codes (a corrupt word) prints as '?'.
    const auto code = [](unsigned c) { return c <= pbK ? piecechar(c) : '?'; };
    std::cout << "->" << printsquare(FROM(move)) << "->" << printsquare(TO(move)) << " captured: ["
              << code(CAPTURED(move)) << "] promoted to: [" << code(PROMOTED(move)) << "]";
}

namespace {
// Notation look-ups generate and make moves in records of their own, at levels 0 and 1 of the list
// whatever the board's ply: a move list is far too big for the stack, and neither a deep game line nor
// a full game history can push a look-up past the ends of its arrays. The board's ply is restored.
class cLookup {
  public:
    explicit cLookup(cBoard& board) : board_(board), ply_(board.ply) {
        board.ply = 0;
        history.count = 0;
    }
    ~cLookup() { board_.ply = ply_; }
    cLookup(const cLookup&) = delete;
    cLookup& operator=(const cLookup&) = delete;

    static cMovelist list;
    static cHistory history;

  private:
    cBoard& board_;
    unsigned ply_;
};
cMovelist cLookup::list;
cHistory cLookup::history;

bool islegal(cBoard& board, cMaterial& material, cHistory& history, tMove move) {
    const bool illegal = makemove(board, material, history, move);
    takemove(board, material, history);
    return !illegal;
}

// Whether the side to move has a legal move; its moves go to the level of the board's ply.
bool haslegalmove(cBoard& board, cMaterial& material, cMovelist& list, cHistory& history) {
    gen_all_moves(board, material, list, NullMove);
    const unsigned p = board.ply;
    for (unsigned i = 0; i < list.movecount[p]; ++i)
        if (islegal(board, material, history, list.moves[p][i])) return true;
    return false;
}

char pieceletter(unsigned piece) {
    switch (piece) {
    case pwN:
    case pbN:
        return 'N';
    case pwB:
    case pbB:
        return 'B';
    case pwR:
    case pbR:
        return 'R';
    case pwQ:
    case pbQ:
        return 'Q';
    case pwK:
    case pbK:
        return 'K';
    default:
        return '?';
    }
}

// The white code of a piece letter (add the side for Black), 0 for any other character.
unsigned lettercode(char c) {
    switch (c) {
    case 'B':
        return pwB;
    case 'K':
        return pwK;
    case 'N':
        return pwN;
    case 'Q':
        return pwQ;
    case 'R':
        return pwR;
    default:
        return 0;
    }
}
} // namespace

bool moveiscastle(unsigned side, const cBoard& board, tMove move) {
    const unsigned from = FROM(move), to = TO(move);
    if (side == cW) return board.squares[from] == pwK && from == 4 && (to == 6 || to == 2);
    return board.squares[from] == pbK && from == 116 && (to == 118 || to == 114);
}

std::string movetosan(tMove move, cBoard& board, cMaterial& material, cHistory&) {
    cLookup lookup(board);
    cMovelist& list = cLookup::list;
    cHistory& history = cLookup::history;
    gen_all_moves(board, material, list, NullMove);
    const unsigned count = list.movecount[0];
    bool found = false;
    const char* sign = "";
    for (unsigned i = 0; i < count && !found; ++i) {
        tMove m = list.moves[0][i];
        const bool illegal = makemove(board, material, history, m);
        if (!illegal && m == move) {
            found = true;
            if (incheck(board, material, board.side))
                sign = haslegalmove(board, material, list, history) ? "+" : "#";
        }
        takemove(board, material, history);
    }
    if (!found) {
        std::cout << "\n MOVE NOT FOUND " << printmove(move) << " ";
        return " error san";
    }

    const unsigned from = FROM(move), to = TO(move);
    const unsigned piece = board.squares[from];
    // Other legal moves of the same piece kind to the same square, and whether one shares the file or rank.
    bool ambiguous = false, samefile = false, samerank = false;
    for (unsigned i = 0; i < count; ++i) {
        const tMove m = list.moves[0][i];
        if (m == move || TO(m) != to || board.squares[FROM(m)] != piece) continue;
        if (!islegal(board, material, history, m)) continue;
        ambiguous = true;
        samefile |= files[FROM(m)] == files[from];
        samerank |= ranks[FROM(m)] == ranks[from];
    }

    std::string san;
    const char fromfile = filetostr[files[from]];
    if (moveiscastle(board.side, board, move)) {
        san = (to == 6 || to == 118) ? "O-O" : "O-O-O";
    } else if (const unsigned prom = PROMOTED(move); prom != 0) {
        if (moveiscapture(move)) {
            san += fromfile;
            san += 'x';
        }
        san += printsquare(to);
        san += '=';
        if (prom >= pwN && prom <= pbQ) {
            san += pieceletter(prom);
        } else {
            std::cout << " \n san prom problems";
        }
    } else if (piece == pwP || piece == pbP) {
        if (moveiscapture(move)) {
            san += fromfile;
            san += 'x';
        }
        san += printsquare(to);
    } else {
        san += pieceletter(piece);
        if (ambiguous) {
            if (!samefile) {
                san += fromfile;
            } else if (!samerank) {
                san += ranktostr[ranks[from]];
            } else {
                san += fromfile;
                san += ranktostr[ranks[from]];
            }
        }
        if (moveiscapture(move)) san += 'x';
        san += printsquare(to);
    }
    return san + sign;
}

tMove santomove(std::string san, cBoard& board, cMaterial& material) {
    // Check, mate and annotation signs never change the move.
    while (!san.empty() && (san.back() == '+' || san.back() == '#' || san.back() == '!' || san.back() == '?'))
        san.pop_back();
    if (san.empty()) return NullMove;
    const unsigned s = board.side;

    bool castling = false;
    unsigned to = 0, castleto = 0, kind = pEmpty, promotion = 0;
    int wantfile = -1, wantrank = -1;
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
            // A pawn move: the text starts with the pawn's file.
            if (chartofile(body[0]) > 7) return NullMove;
            kind = pawns[s];
        } else {
            kind = lettercode(body[0]);
            if (kind == 0) {
                std::cout << "\n piece unidentified";
                return NullMove;
            }
            kind += s;
            body.erase(0, 1);
        }
        // The promotion: the letter after "=", or for a pawn a bare letter at the end ("e8Q").
        if (const auto eq = body.find('='); eq != std::string::npos) {
            const unsigned code = lettercode(body.back());
            if (code != 0 && code != pwK) {
                promotion = code + s;
            } else {
                std::cout << "\n sanmove prom piece not found";
            }
            body.erase(eq);
        } else if (kind == pawns[s] && !body.empty()) {
            if (const unsigned code = lettercode(body.back()); code != 0 && code != pwK) {
                promotion = code + s;
                body.pop_back();
            }
        }
        std::erase(body, 'x');
        // What is left: an optional from-file, an optional from-rank, then the to-square.
        const std::size_t n = body.size();
        if (n < 2 || n > 4) return NullMove;
        const unsigned tf = chartofile(body[n - 2]), tr = chartorank(body[n - 1]);
        if (tf > 7 || tr > 7) return NullMove;
        to = fr2sq(tf, tr);
        std::size_t i = 0;
        if (i < n - 2 && body[i] >= 'a' && body[i] <= 'h') wantfile = body[i++] - 'a';
        if (i < n - 2 && body[i] >= '1' && body[i] <= '8') wantrank = body[i++] - '1';
        if (i < n - 2) {
            // Neither a file nor a rank where one is expected: the square readers say so.
            if (body[i] >= '0' && body[i] <= '9') {
                chartorank(body[i]);
            } else {
                chartofile(body[i]);
            }
            return NullMove;
        }
        // A pawn that names no other file pushes along its own.
        if (kind == pawns[s] && wantfile < 0) wantfile = static_cast<int>(tf);
    }

    cLookup lookup(board);
    cMovelist& list = cLookup::list;
    gen_all_moves(board, material, list, NullMove);
    tMove result = NullMove;
    for (unsigned i = 0; i < list.movecount[0]; ++i) {
        const tMove m = list.moves[0][i];
        if (castling) {
            if (FLAG(m) != FlagCA || TO(m) != castleto) continue;
        } else {
            if (FLAG(m) == FlagCA || TO(m) != to || board.squares[FROM(m)] != kind ||
                PROMOTED(m) != promotion)
                continue;
            if (wantfile >= 0 && files[FROM(m)] != wantfile) continue;
            if (wantrank >= 0 && ranks[FROM(m)] != wantrank) continue;
        }
        if (!islegal(board, material, cLookup::history, m)) continue;
        if (result != NullMove) return NullMove; // ambiguous: the text names no single move
        result = m;
    }
    return result;
}
