// Static evaluation: material, piece-square sums and positional terms per colour and phase, blended by
// the game phase into one score in 1/256 pawn from the side to move.
#pragma once
#include <cstdint>

#include "board/board.h"
#include "board/material.h"
#include "eval/pawntable.h"

// Static scores stay below the mate scores of the search.
constexpr int MaxStaticScore = MateBound - 1;

// 0 for the opening (24 or more pawns, bishops, rooks twice and queens four times) up to 256 for the
// endgame; knights do not count.
int gamephase(const cMaterial& material);
// ((256 - phase) * ope + phase * end) / 256 truncated toward zero, negated for Black to move, and
// clamped to +-MaxStaticScore.
int blendscore(std::int64_t ope, std::int64_t end, int phase, unsigned side);

class cEval {
  public:
    // Score blocks [colour][OPE/END]: each colour's bonus (positive) or penalty (negative).
    int pawns[2][2] = {};
    int score[2][2] = {}; // no term writes it; always 0
    int mob[2][2] = {};   // no term writes it; always 0
    int dev[2][2] = {};
    int blo[2][2] = {};
    int pos[2][2] = {};
    bool drawflag = false;

    // Switches; init_opt turns them all on.
    bool evalpawns = true;
    bool evalbishops = true; // read by no term
    bool evalknights = true; // read by no term
    bool evalrooks = true;
    bool evalqueens = true;
    bool evalpsqt = true;
    bool evalblocked = true;
    bool evaldevelopment = true;
    bool evaldraw = true;

    // Weights shared by every evaluator of the process.
    static inline int doubledopen = 24;
    static inline int doubledend = 32;
    static inline int isolatedopen = 32;
    static inline int isolatedend = 48;
    static inline int openfileopen = 32;
    static inline int openfileend = 16;
    static inline int passeropen = 16;
    static inline int passerend = 64;
    // Mobility tables: entry i = min + i * max (the max values are steps).
    static inline int bishopmobmin = -128;
    static inline int bishopmobmax = 128;
    static inline int knightmobmin = -32;
    static inline int knightmobmax = 32;
    static inline int rookmobmin = -32;
    static inline int rookmobmax = 32;
    static inline int queenmobmin = -32;
    static inline int queenmobmax = 32;
    static inline int pin = 48; // read by no term
    static inline int trR = 256;
    static inline int trP = 128;
    static inline int trB = 256;
    static inline int minordev = 32;
    static inline int majorsoon = 32;
    static inline int rookopenfile = 8;
    static inline int rooksemiopenfile = 16;
    static inline int rookseventhrank = 48;
    static inline int queenseventhrank = 32;

    // Built from the mobility weights; read by no term.
    static inline int bishopmob[14] = {};
    static inline int knightmob[8] = {};
    static inline int rookmob[14] = {};
    static inline int queenmob[28] = {};

    cEval() = default;

    void init_opt();
    static void init_mobility();
    void reset_all_arrays();

    int eval(const cBoard& board, const cMaterial& material, cPawntable& pawntable);
    // Material and piece-square sums only, whatever the switches say.
    int lazyeval(const cBoard& board, const cMaterial& material) const;
    void logeval(const cBoard& board, const cMaterial& material, cPawntable& pawntable);

    void score_pawn(const cBoard& board, const cMaterial& material, cPawntable& pawntable);
    void score_rooks(const cBoard& board, const cMaterial& material);
    void score_queens(const cBoard& board, const cMaterial& material);
    void score_blocked(const cBoard& board);
    void score_development(const cBoard& board);

    // Material draw without pawns: sets drawflag.
    void balance(const cBoard& board, const cMaterial& material);
    bool is_draw(const cBoard& board, const cMaterial& material) const;

  private:
    // All six score blocks to 0.
    void clearblocks();
    // The pawn structure of a position the pawn table does not hold: scored and stored.
    void score_pawnmiss(const cBoard& board, const cMaterial& material, cPawntable& pawntable);
    // Adds each colour's rook or queen placement to both elements of `pos`.
    void addpos(std::int64_t white, std::int64_t black);
};
