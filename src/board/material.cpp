/*
 * Builds the piece-square tables once and keeps, per position, the piece lists, material and
 * piece-square sums, and pawn bitboards that the move code updates step by step. init_psqt must
 * run before setpiecelists, because the sums read the tables. position_check rebuilds these fields
 * from the board's squares and compares the kept copy against that rebuild.
 */
#include "board/material.h"

#include <iomanip>
#include <iostream>
#include <sstream>

#include "board/bitboards.h"
#include "board/board.h"

// One row per piece code: the opening value sits at the piece's 0x88 square and the endgame value
// 128 entries higher; entries not filled below stay zero.
int cMaterial::psqt[13][256];

namespace {
constexpr int pawnfile[8] = {-2, -1, 0, 1, 1, 0, -1, -2};
constexpr int pawnrank[8] = {-4, -2, 0, 2, 4, 6, 8, 10};
constexpr int knightcenter[8] = {-4, -2, 0, 2, 2, 0, -2, -4};
constexpr int knightrank[8] = {-3, -1, 0, 1, 2, 3, 3, 1};
constexpr int bishopcenter[8] = {-2, -1, 0, 1, 1, 0, -1, -2};
constexpr int rookfile[8] = {-2, -1, 0, 1, 1, 0, -1, -2};
constexpr int queenfile[8] = {-2, -1, 0, 1, 1, 0, -1, -2};

// 64-entry tables by squareto64, written here from rank 1 (a1..h1) up to rank 8.
constexpr int bishopdiag[64] = {
    3,  1, 0, -2, -2, 0, 1, 3,  //
    1,  3, 1, 0,  0,  1, 3, 1,  //
    0,  1, 3, 1,  1,  3, 1, 0,  //
    -2, 0, 1, 3,  3,  1, 0, -2, //
    -2, 0, 1, 3,  3,  1, 0, -2, //
    0,  1, 3, 1,  1,  3, 1, 0,  //
    1,  3, 1, 0,  0,  1, 3, 1,  //
    3,  1, 0, -2, -2, 0, 1, 3};
constexpr int center[64] = {
    -8, -6, -4, 0, 0, -4, -6, -8, //
    -6, -4, -2, 2, 2, -2, -4, -6, //
    -4, -2, 0,  4, 4, 0,  -2, -4, //
    0,  2,  4,  8, 8, 4,  2,  0,  //
    0,  2,  4,  8, 8, 4,  2,  0,  //
    -4, -2, 0,  4, 4, 0,  -2, -4, //
    -6, -4, -2, 2, 2, -2, -4, -6, //
    -8, -6, -4, 0, 0, -4, -6, -8};
// Read only for the king's opening value, times 12; the first-rank squares carry the highest
// values.
constexpr int shelter[64] = {
    2,  3,  3,  -1, -1, -1, 4,  2,  // rank 1
    -2, -1, -1, -5, -5, -5, 0,  -2, // rank 2
    -5, -4, -4, -8, -8, -8, -3, -5, // rank 3
    -8, -8, -8, -8, -8, -8, -8, -8, // rank 4
    -7, -7, -7, -8, -8, -8, -7, -7, // rank 5
    -6, -6, -6, -8, -8, -8, -6, -6, // rank 6
    -5, -5, -5, -8, -8, -8, -5, -5, // rank 7
    -4, -4, -4, -8, -8, -8, -4, -4};
} // namespace

// Fills the white rows from the tables and applies the square adjustments. It then copies every
// white entry into the black piece's row (code w + 1) at the square sqrev gives.
void cMaterial::init_psqt() {
    for (auto& row : psqt)
        for (auto& v : row) v = 0;
    for (int i = 0; i < 64; ++i) {
        unsigned sq = squarefrom64[i];
        int f = files[sq], r = ranks[sq];
        // Example: a pawn on e4 (file 4, rank 3) gets 12 * 1 = 12 in the opening and 12 + 12 * 2 =
        // 36 in the endgame, before the bonuses below.
        psqt[pwP][sq] = 12 * pawnfile[f];
        psqt[pwP][128 + sq] = 12 * pawnfile[f] + 12 * pawnrank[r];
        psqt[pwN][sq] = 12 * (knightcenter[f] + knightcenter[r]) + 12 * knightrank[r];
        psqt[pwN][128 + sq] = 12 * (knightcenter[f] + knightcenter[r]);
        psqt[pwB][sq] = 4 * (bishopcenter[f] + bishopcenter[r]) + 12 * bishopdiag[i];
        psqt[pwB][128 + sq] = psqt[pwB][sq];
        psqt[pwR][sq] = 8 * rookfile[f];
        psqt[pwR][128 + sq] = 0;
        psqt[pwQ][sq] = 0;
        psqt[pwQ][128 + sq] = 8 * (queenfile[f] + queenfile[r]);
        psqt[pwK][sq] = 12 * shelter[i];
        psqt[pwK][128 + sq] = 12 * center[i];
    }
    // d4 e4 e5 e3 d3 e2 d2
    psqt[pwP][0x33] += 80;
    psqt[pwP][0x34] += 48;
    psqt[pwP][0x44] += 32;
    psqt[pwP][0x24] += 32;
    psqt[pwP][0x23] += 32;
    // With these, a pawn still on e2 is worth 12 - 32 = -20 in the opening, against 12 + 48 = 60
    // on e4.
    psqt[pwP][0x14] -= 32;
    psqt[pwP][0x13] -= 32;
    // The four 0x88 corners, in both phases: a knight on a1 goes from 12 * (-4 - 4) + 12 * -3 =
    // -132 to -260 in the opening.
    for (unsigned sq : {0u, 7u, 112u, 119u}) {
        psqt[pwN][sq] -= 128;
        psqt[pwN][128 + sq] -= 128;
    }
    for (int i = 0; i < 64; ++i) {
        unsigned sq = squarefrom64[i];
        for (unsigned w : {pwP, pwN, pwB, pwR, pwQ, pwK}) {
            psqt[w + 1][sqrev[sq]] = psqt[w][sq];
            psqt[w + 1][128 + sqrev[sq]] = psqt[w][128 + sq];
        }
    }
}

// Resets all fields by assigning a fresh object; psqt is static and stays filled.
void cMaterial::clearpcelists() { *this = cMaterial{}; }

void cMaterial::setpiecelists(const unsigned* squares) {
    clearpcelists();
    for (int i = 0; i < 64; ++i) {
        unsigned sq = squarefrom64[i];
        unsigned p = squares[sq];
        if (p == pEmpty) continue;
        unsigned c = iscolour[p];
        // Lists are 1-based because the count rises before the store, so the first white pawn
        // found goes in slot 1; listslot keeps that slot by square.
        unsigned n = ++pcenum[p];
        pcelist[p][n] = sq;
        listslot[sq] = static_cast<unsigned char>(n);
        bigpieces[c] += isbigpiece[p];
        // Kings count toward the piece-square sums but not toward material.
        if (p != pwK && p != pbK) material[c] += piecevals[p];
        psqope[c] += psqt[p][sq];
        psqend[c] += psqt[p][128 + sq];
        // Pawn bitboards use the 64-square index, not the 0x88 square: a pawn on a2 (i = 8) sets
        // bit 8.
        if (p == pwP || p == pbP) pawnbb[p] |= 1ULL << i;
    }
}

// True only with no pawns, rooks or queens and, for each side, at most one bishop and no bishop
// beside a knight; so king and two knights against king counts as drawn.
bool cMaterial::drawmaterial() const {
    if (pcenum[pwP]) return false;
    if (pcenum[pbP]) return false;
    if (pcenum[pwR]) return false;
    if (pcenum[pwQ]) return false;
    if (pcenum[pbR]) return false;
    if (pcenum[pbQ]) return false;
    if (pcenum[pwB] > 1) return false;
    if (pcenum[pbB] > 1) return false;
    if (pcenum[pwN] && pcenum[pwB]) return false;
    if (pcenum[pbN] && pcenum[pbB]) return false;
    return true;
}

void cMaterial::printmaterial() const {
    std::ostringstream out;
    out << "\n Material lists : ";
    for (unsigned p = 1; p <= 12; ++p) {
        out << "\n" << piecechar(p) << " ";
        for (unsigned i = 1; i <= pcenum[p]; ++i) out << " " << printsquare(pcelist[p][i]);
    }
    out << "\n" << std::setw(8) << " " << std::setw(3) << 'w' << std::setw(3) << 'b';
    out << std::setw(8) << "\n pawns" << std::setw(5) << pcenum[pwP] << std::setw(5) << pcenum[pbP];
    out << "\n material \n" << std::setw(5) << material[cW] << std::setw(5) << material[cB];
    out << "\n psqope " << std::setw(5) << psqope[cW] << "\n" << std::setw(5) << psqope[cB];
    out << "\n psqend " << std::setw(5) << psqend[cW] << "\n" << std::setw(5) << psqend[cB];
    out << "\n WP bitbrd : ";
    std::cout << out.str();
    printbitboard(pawnbb[pwP]);
    std::cout << "\n BP bitbrd : ";
    printbitboard(pawnbb[pbP]);
}

void cMaterial::removefailed(unsigned piece, unsigned sq) const {
    std::cout << "\n uhoh... sq " << sq << " piece " << piecechar(piece);
    printmaterial();
}

// Compares, in order, the key, the side, each piece count and list, each side's sums, the king
// counts and the pawn bitboards against a rebuild from the squares; it prints the first mismatch
// and returns false there.
bool position_check(const cBoard& board, const cMaterial& material) {
    if (!checkkey(board)) {
        std::cout << "\n hash key error ";
        return false;
    }
    if (board.side > cB) {
        std::cout << "\n side error ";
        return false;
    }
    // The rebuild reads psqt, so its sums are right only after init_psqt.
    cMaterial scratch;
    scratch.setpiecelists(board.squares);
    for (unsigned p = 1; p <= 12; ++p) {
        if (scratch.pcenum[p] != material.pcenum[p]) {
            std::cout << "\n piece count error " << piecechar(p);
            return false;
        }
        // The lists may hold the same squares in another order.
        for (unsigned i = 1; i <= scratch.pcenum[p]; ++i) {
            bool found = false;
            for (unsigned j = 1; j <= material.pcenum[p]; ++j) found |= material.pcelist[p][j] == scratch.pcelist[p][i];
            if (!found) {
                std::cout << "\n piece list error " << piecechar(p);
                return false;
            }
        }
    }
    const char* names[2] = {"w", "b"};
    for (unsigned c = cW; c <= cB; ++c) {
        if (scratch.material[c] != material.material[c]) {
            std::cout << "\n " << names[c] << "material false ";
            return false;
        }
        if (scratch.bigpieces[c] != material.bigpieces[c]) {
            std::cout << "\n " << names[c] << "bigpieces false ";
            return false;
        }
        if (scratch.psqope[c] != material.psqope[c] || scratch.psqend[c] != material.psqend[c]) {
            std::cout << "\n " << names[c] << "psqt false ";
            return false;
        }
    }
    if (scratch.pcenum[pwK] != 1 || scratch.pcenum[pbK] != 1) {
        std::cout << "\n king count error ";
        return false;
    }
    if (scratch.pawnbb[pwP] != material.pawnbb[pwP] || scratch.pawnbb[pbP] != material.pawnbb[pbP]) {
        std::cout << "\n pawn bitboard error ";
        return false;
    }
    return true;
}
