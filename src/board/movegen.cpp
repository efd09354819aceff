#include "board/movegen.h"

namespace {
template <bool CapturesOnly>
inline void generate(cBoard& board, cMaterial& material, cMovelist& list) {
    unsigned ply = board.ply;
    const unsigned s = board.side;
    const int o = static_cast<int>(s ^ 1);
    unsigned empty = pEmpty;

    for (unsigned c : sliders[s]) {
        for (unsigned i = material.pcenum[c]; i >= 1; --i) {
            unsigned from = material.pcelist[c][i];
            for (const int* d = dirPieces[c]; *d; ++d) {
                unsigned to = from + *d;
                while (onboard(to)) {
                    unsigned cap = board.squares[to];
                    if (cap == pEmpty) {
                        if constexpr (!CapturesOnly) list.addmove(from, to, empty, FlagE, 0, ply, c, board, material);
                        to += *d;
                        continue;
                    }
                    if (iscolour[cap] == o) list.addmove(from, to, cap, FlagE, 0, ply, c, board, material);
                    break;
                }
            }
        }
    }

    for (unsigned c : nonsliders[s]) {
        for (unsigned i = material.pcenum[c]; i >= 1; --i) {
            unsigned from = material.pcelist[c][i];
            for (const int* d = dirPieces[c]; *d; ++d) {
                unsigned to = from + *d;
                if (!onboard(to)) continue;
                unsigned cap = board.squares[to];
                if (cap == pEmpty) {
                    if constexpr (!CapturesOnly) list.addmove(from, to, cap, FlagE, 0, ply, c, board, material);
                } else if (iscolour[cap] == o) {
                    list.addmove(from, to, cap, FlagE, 0, ply, c, board, material);
                }
            }
        }
    }

    const unsigned pawn = pawns[s];
    const int* dir = dirPawn[pawn];
    for (unsigned i = material.pcenum[pawn]; i >= 1; --i) {
        unsigned from = material.pcelist[pawn][i];
        for (int j = 0; j < 2; ++j) {
            unsigned to = from + dir[j];
            if (!onboard(to)) continue;
            unsigned cap = board.squares[to];
            if (iscolour[cap] == o) {
                list.addpawnmove(from, to, cap, s, ply, pawn, board, material);
            } else if (to == board.enpas) {
                list.addmove(from, to, empty, FlagEP, 0, ply, pawn, board, material);
            }
        }
        if constexpr (!CapturesOnly) {
            unsigned to = from + dir[2];
            if (board.squares[to] == pEmpty) {
                list.addpawnmove(from, to, empty, s, ply, pawn, board, material);
                if (ranks[from] == startrank[s]) {
                    unsigned to2 = to + dir[2];
                    if (board.squares[to2] == pEmpty) list.addmove(from, to2, empty, FlagE, 0, ply, pawn, board, material);
                }
            }
        }
    }

    if constexpr (!CapturesOnly) {
        const unsigned castle = board.castle;
        const auto* sq = board.squares;
        if (s == cW) {
            if ((castle & CastleWK) && sq[5] == pEmpty && sq[6] == pEmpty && !isattack(board, material, cB, 5) &&
                !isattack(board, material, cB, 4)) {
                unsigned from = 4, to = 6;
                list.addmove(from, to, empty, FlagCA, 0, ply, pwP, board, material);
            }
            if ((castle & CastleWQ) && sq[2] == pEmpty && sq[3] == pEmpty && sq[1] == pEmpty &&
                !isattack(board, material, cB, 2) && !isattack(board, material, cB, 3) &&
                !isattack(board, material, cB, 4)) {
                unsigned from = 4, to = 2;
                list.addmove(from, to, empty, FlagCA, 0, ply, pwP, board, material);
            }
        } else {
            if ((castle & CastleBK) && sq[117] == pEmpty && sq[118] == pEmpty && !isattack(board, material, cW, 117) &&
                !isattack(board, material, cW, 116)) {
                unsigned from = 116, to = 118;
                list.addmove(from, to, empty, FlagCA, 0, ply, pbP, board, material);
            }
            if ((castle & CastleBQ) && sq[114] == pEmpty && sq[115] == pEmpty && sq[113] == pEmpty &&
                !isattack(board, material, cW, 114) && !isattack(board, material, cW, 115) &&
                !isattack(board, material, cW, 116)) {
                unsigned from = 116, to = 114;
                list.addmove(from, to, empty, FlagCA, 0, ply, pbP, board, material);
            }
        }
    }
}
} // namespace

void gen_all_moves(cBoard& board, cMaterial& material, cMovelist& list, unsigned hashmove) {
    list.movecount[board.ply] = 0;
    list.hashmove = hashmove;
    generate<false>(board, material, list);
}

void gen_all_captures(cBoard& board, cMaterial& material, cMovelist& list) {
    list.movecount[board.ply] = 0;
    generate<true>(board, material, list);
}
