// Shared vocabulary of the engine: piece codes, colours, squares, the move word and the score scale.
#pragma once
#include <cstdint>

using U64 = std::uint64_t;
using tMove = std::uint32_t;

// Piece codes: odd codes are white.
enum : unsigned {
    pEmpty = 0, pwP = 1, pbP = 2, pwN = 3, pbN = 4, pwB = 5, pbB = 6,
    pwR = 7, pbR = 8, pwQ = 9, pbQ = 10, pwK = 11, pbK = 12
};

// Colours; cNone marks a cleared board, NoSide an engine that plays neither side.
enum : unsigned { cW = 0, cB = 1, cNone = 2, NoSide = 3 };

// Phases of the tapered evaluation.
enum : int { OPE = 0, END = 1 };

constexpr unsigned NoEnpas = 121;

// What a position knows about the side to move's king (cBoard::checkstate), in bits 0-1: not yet
// tested, not attacked, attacked, or not yet tested but decided by the last move alone (its move word's
// from-square, to-square and flag in bits 8-23). Bit 2: the side not to move is known not to be
// attacked.
enum : unsigned { CheckUnknown = 0, CheckNone = 1, CheckGiven = 2, CheckByLastMove = 3, CheckOtherSafe = 4 };

constexpr unsigned CastleWK = 8, CastleWQ = 4, CastleBK = 2, CastleBQ = 1;

// Move word: from bits 0-6, to bits 7-13, flag bits 14-15, captured 16-19, promoted 20-23.
constexpr unsigned FlagE = 0, FlagEP = 0x4000, FlagCA = 0x8000;
constexpr tMove NullMove = 0xFFFF;
constexpr tMove NoLastMove = 0x1FFFF;

constexpr unsigned FROM(tMove m) { return m & 0x7F; }
constexpr unsigned TO(tMove m) { return (m >> 7) & 0x7F; }
constexpr unsigned FLAG(tMove m) { return m & 0xC000; }
constexpr unsigned CAPTURED(tMove m) { return (m >> 16) & 0xF; }
constexpr unsigned PROMOTED(tMove m) { return (m >> 20) & 0xF; }
// The bits set in the move word of castling, en passant and a promotion: the moves that change more
// than their two squares.
constexpr unsigned SpecialMoveBits = 0xF0C000;

constexpr int MateScore = 32768;
constexpr int MateBound = 32568;

constexpr unsigned MaxPly = 48;
constexpr unsigned MaxMoves = 512;
constexpr unsigned MaxHistory = 1024;

constexpr unsigned InfiniteTime = 0xFFFFFF;

constexpr bool onboard(unsigned sq) { return (sq & 0x88) == 0; }
