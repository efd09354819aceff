// Pawn bitboards (bit i = the square with squareto64 index i) and the masks they are tested against.
#pragma once
#include "board/types.h"

extern U64 setter[64];
extern U64 clearer[64];
extern U64 rank_masks[8];
extern U64 file_masks[8];
extern U64 clear_above[64];
extern U64 clear_below[64];
extern U64 isfilenorth[64];
extern U64 isfilesouth[64];
extern U64 isisolated[64];
extern U64 whitepassed[64];
extern U64 blackpassed[64];

void init_bitboards();
void init_setter();
void init_clearer();
void init_masks();

// Index of the lowest set bit, cleared in the caller's bitboard; 63 for an empty bitboard.
int POP(U64& bb);
// Index of the lowest set bit; 63 for an empty bitboard.
int LSB(U64 bb);
// Index of the highest set bit; 0 for an empty bitboard.
int MSB(U64 bb);

void printbitboard(U64 bb);
