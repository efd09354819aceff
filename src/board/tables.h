// Fixed tables of squares, pieces, steps and their text forms; read-only after start-up.
#pragma once
#include <array>
#include <string>

#include "board/types.h"

namespace detail {
// Builds a 128-entry table over 0x88 square indices, once for each square, including off-board
// ones.
template <typename F> constexpr std::array<int, 128> sqtable(F f) {
    std::array<int, 128> a{};
    for (int s = 0; s < 128; ++s) a[s] = f(s);
    return a;
}
} // namespace detail

// Off-board squares get 16, which no real rank or file has.
inline constexpr std::array<int, 128> ranks = detail::sqtable([](int s) { return (s & 0x88) ? 16 : s >> 4; });
inline constexpr std::array<int, 128> files = detail::sqtable([](int s) { return (s & 0x88) ? 16 : s & 7; });
// e4 is 0x34: 3 * 8 + 4 = 28, and squarefrom64 turns 28 back into 3 * 16 + 4 = 52.
inline constexpr std::array<int, 128> squareto64 =
    detail::sqtable([](int s) { return (s & 0x88) ? 0 : (s >> 4) * 8 + (s & 7); });
inline constexpr std::array<int, 64> squarefrom64 = [] {
    std::array<int, 64> a{};
    for (int i = 0; i < 64; ++i) a[i] = (i / 8) * 16 + i % 8;
    return a;
}();
// Mirrors the rank and keeps the file: a1 (0) and a8 (112) swap.
inline constexpr std::array<int, 128> sqrev =
    detail::sqtable([](int s) { return (s & 0x88) ? 0 : (7 - (s >> 4)) * 16 + (s & 7); });
inline constexpr std::array<int, 8> rankrev = {7, 6, 5, 4, 3, 2, 1, 0};
// Each value is 15 with bits cleared for that square: a1 11 lacks CastleWQ, h1 7 lacks CastleWK,
// e1 3 lacks both white rights, a8 14 lacks CastleBQ, h8 13 lacks CastleBK, e8 12 lacks both black
// rights.
inline constexpr std::array<int, 128> castlebits = detail::sqtable([](int s) {
    if (s & 0x88) return 0;
    switch (s) {
    case 0: return 11;    // a1
    case 4: return 3;     // e1
    case 7: return 7;     // h1
    case 112: return 14;  // a8
    case 116: return 12;  // e8
    case 119: return 13;  // h8
    default: return 15;
    }
});

inline constexpr std::array<int, 13> piecevals = {0,    256,  256,  800,  800,      832,     832,
                                                  1280, 1280, 2304, 2304, 29491200, 29491200};
inline constexpr unsigned kings[2] = {pwK, pbK};
inline constexpr unsigned pawns[2] = {pwP, pbP};
inline constexpr unsigned sliders[2][3] = {{pwB, pwR, pwQ}, {pbB, pbR, pbQ}};
inline constexpr unsigned nonsliders[2][2] = {{pwK, pwN}, {pbK, pbN}};
inline constexpr unsigned nonattsliders[2][3] = {{pwK, pwN, pwP}, {pbK, pbN, pbP}};
// One bit for each piece type, with the pawns split by colour: white pawn 1, black pawn 2, knights
// 4 up to kings 64.
inline constexpr std::array<int, 13> pcebits = {0, 1, 2, 4, 4, 8, 8, 16, 16, 32, 32, 64, 64};
// The rank index each side's pawns start on: 1 for white, 6 for black.
inline constexpr int startrank[2] = {1, 6};

// Filled by init_piece_matrices.
extern int iscolour[13];
extern int isslide[13];
extern int isbigpiece[13];

// Step lists, each ending with 0.
inline constexpr int dirN[9] = {31, 33, 14, 18, -33, -31, -14, -18, 0};
inline constexpr int dirB[5] = {15, 17, -17, -15, 0};
inline constexpr int dirR[5] = {-1, 1, 16, -16, 0};
inline constexpr int dirQ[9] = {-1, 1, 16, -16, 15, 17, -17, -15, 0};
// Each pawn list has the two capture steps first and the push last; white moves up by +16.
inline constexpr int dirwP[4] = {15, 17, 16, 0};
inline constexpr int dirbP[4] = {-17, -15, -16, 0};
// Indexed by piece code; pawns have nullptr because their steps depend on colour, and kings share
// the queen steps.
inline constexpr const int* dirPieces[13] = {nullptr, nullptr, nullptr, dirN, dirN, dirB, dirB,
                                             dirR,    dirR,    dirQ,    dirQ, dirQ, dirQ};
// Indexed by the pawn's piece code, 1 for white and 2 for black.
inline constexpr const int* dirPawn[3] = {nullptr, dirwP, dirbP};

extern const std::array<std::string, 128> sqrstr;
inline constexpr const char* piecechars = ".PpNnBbRrQqKk";
inline constexpr const char* colourchars = "wb";
inline constexpr const char* ranktostr = "12345678";
inline constexpr const char* filetostr = "abcdefgh";

void init_piece_matrices();

// File 4, rank 3 gives 52, the square e4.
constexpr unsigned fr2sq(unsigned file, unsigned rank) { return rank * 16 + file; }
std::string printsquare(unsigned sq);
inline char piecechar(unsigned piece) { return piecechars[piece]; }
inline char colourchar(unsigned colour) { return colourchars[colour]; }
unsigned chartofile(char c);
unsigned chartorank(char c);
unsigned str2sq(std::string text);
