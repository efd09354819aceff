#include "eval/eval.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "board/bitboards.h"
#include "board/log.h"
#include "board/tables.h"

namespace {
constexpr unsigned sq(const char (&name)[3]) { return fr2sq(name[0] - 'a', name[1] - '1'); }

// Weights come from outside; a block that leaves the 32-bit range wraps instead of overflowing.
inline void addto(int& block, std::int64_t delta) { block = static_cast<int>(block + delta); }

constexpr unsigned A7 = sq("a7"), H7 = sq("h7"), A6 = sq("a6"), H6 = sq("h6");
constexpr unsigned B6 = sq("b6"), G6 = sq("g6"), B5 = sq("b5"), G5 = sq("g5");
constexpr unsigned A2 = sq("a2"), H2 = sq("h2"), A3 = sq("a3"), H3 = sq("h3");
constexpr unsigned B3 = sq("b3"), G3 = sq("g3"), B4 = sq("b4"), G4 = sq("g4");
constexpr unsigned A1 = sq("a1"), B1 = sq("b1"), C1 = sq("c1"), F1 = sq("f1"), G1 = sq("g1"), H1 = sq("h1");
constexpr unsigned A8 = sq("a8"), B8 = sq("b8"), C8 = sq("c8"), F8 = sq("f8"), G8 = sq("g8"), H8 = sq("h8");
constexpr unsigned D2 = sq("d2"), E2 = sq("e2"), D3 = sq("d3"), E3 = sq("e3");
constexpr unsigned D7 = sq("d7"), E7 = sq("e7"), D6 = sq("d6"), E6 = sq("e6");

// The bitboard of a list of squares.
constexpr U64 bits(std::initializer_list<unsigned> squares) {
    U64 b = 0;
    for (unsigned q : squares)
        b |= 1ULL << squareto64[q];
    return b;
}

// The pieces in a small set (a colour's rooks, queens or minor pieces on a few squares).
inline int count(U64 set) {
    int n = 0;
    for (; set; set &= set - 1)
        ++n;
    return n;
}

// A term's total for each colour, before it is wrapped into a 32-bit block.
struct sSides {
    std::int64_t w = 0, b = 0;
};

// Trapped bishops, rooks shut in by their own king and centre pawns blocked by their own minor piece:
// the penalties each colour pays, the patterns written out so each costs a square test or two. Each
// group of patterns is passed over with one occupancy test when none of its squares holds a piece of
// the colour that would stand there.
sSides blockedsums(const cBoard& board) {
    const unsigned* s = board.squares;
    const U64* bb = board.bypiece;
    const U64 white = board.occupiedby[cW], black = board.occupiedby[cB];
    sSides r;
    const std::int64_t bishop = cEval::trB, rook = cEval::trR, pawn = cEval::trP;
    // Bishops shut in by an enemy pawn.
    if (white & bits({A7, H7, A6, H6})) {
        if (s[A7] == pwB && s[B6] == pbP) r.w -= bishop;
        if (s[H7] == pwB && s[G6] == pbP) r.w -= bishop;
        if (s[A6] == pwB && s[B5] == pbP) r.w -= bishop;
        if (s[H6] == pwB && s[G5] == pbP) r.w -= bishop;
    }
    if (black & bits({A2, H2, A3, H3})) {
        if (s[A2] == pbB && s[B3] == pwP) r.b -= bishop;
        if (s[H2] == pbB && s[G3] == pwP) r.b -= bishop;
        if (s[A3] == pbB && s[B4] == pwP) r.b -= bishop;
        if (s[H3] == pbB && s[G4] == pwP) r.b -= bishop;
    }
    // Rooks shut in by their own uncastled king.
    if (bb[pwK] & bits({B1, C1, F1, G1})) {
        if ((bb[pwK] & bits({C1, B1})) && (bb[pwR] & bits({A1, B1}))) r.w -= rook;
        if ((bb[pwK] & bits({F1, G1})) && (bb[pwR] & bits({H1, G1}))) r.w -= rook;
    }
    if (bb[pbK] & bits({B8, C8, F8, G8})) {
        if ((bb[pbK] & bits({C8, B8})) && (bb[pbR] & bits({A8, B8}))) r.b -= rook;
        if ((bb[pbK] & bits({F8, G8})) && (bb[pbR] & bits({H8, G8}))) r.b -= rook;
    }
    // Centre pawns blocked on their starting square by their own minor piece.
    if (white & bits({D3, E3})) {
        if (s[D2] == pwP && (s[D3] == pwB || s[D3] == pwN)) r.w -= pawn;
        if (s[E2] == pwP && (s[E3] == pwB || s[E3] == pwN)) r.w -= pawn;
    }
    if (black & bits({D6, E6})) {
        if (s[D7] == pbP && (s[D6] == pbB || s[D6] == pbN)) r.b -= pawn;
        if (s[E7] == pbP && (s[E6] == pbB || s[E6] == pbN)) r.b -= pawn;
    }
    return r;
}

// One colour's minor pieces still on their starting squares, and its queen out early while they are.
template <unsigned Us> std::int64_t developsum(const cBoard& board) {
    constexpr unsigned back = Us == cW ? 0 : 112; // a1 or a8
    constexpr unsigned bishop = Us == cW ? pwB : pbB, knight = Us == cW ? pwN : pbN;
    constexpr unsigned queen = Us == cW ? pwQ : pbQ;
    constexpr U64 bishophome = bits({back + 2, back + 5}), knighthome = bits({back + 1, back + 6});
    const U64 home = (board.bypiece[bishop] & bishophome) | (board.bypiece[knight] & knighthome);
    if (!home) return 0;
    const int n = count(home);
    std::int64_t penalty = n * std::int64_t{cEval::minordev};
    if (board.squares[back + 3] != queen) penalty += n * std::int64_t{cEval::majorsoon};
    return -penalty;
}

// Rank index of the seventh rank for each colour.
constexpr int seventh[2] = {6, 1};

// The enemy of `us` is held on our seventh rank: an enemy pawn there, or the enemy king on it or
// behind it.
template <unsigned Us> bool seventhtarget(const cMaterial& material) {
    constexpr unsigned them = Us ^ 1;
    if (material.pawnbb[pawns[them]] & rank_masks[seventh[Us]]) return true;
    const int kingrank = ranks[material.pcelist[kings[them]][1]];
    return Us == cW ? kingrank >= 6 : kingrank <= 1;
}

// One colour's rooks (open and half-open files, the seventh rank) and queens (the seventh rank), the
// same in both phases, found on the bitboards. The seventh-rank test is made once, and only when such a
// piece stands there.
template <unsigned Us>
[[gnu::always_inline]] inline std::int64_t placementsum(const cBoard& board, const cMaterial& material,
                                                        bool dorooks, bool doqueens) {
    constexpr unsigned rook = Us == cW ? pwR : pbR, queen = Us == cW ? pwQ : pbQ;
    constexpr U64 rank7 = 0xFFULL << (8 * seventh[Us]);
    const U64 rooks = dorooks ? board.bypiece[rook] : 0, queens = doqueens ? board.bypiece[queen] : 0;
    std::int64_t sum = 0;
    if (rooks) {
        const U64 own = material.pawnbb[pawns[Us]], enemy = material.pawnbb[pawns[Us ^ 1]];
        for (U64 r = rooks; r; r &= r - 1) {
            const U64 file = 0x0101010101010101ULL << (std::countr_zero(r) & 7);
            if (!(own & file)) {
                sum += cEval::rooksemiopenfile;
                if (!(enemy & file)) sum += cEval::rookopenfile;
            }
        }
    }
    if (((rooks | queens) & rank7) && seventhtarget<Us>(material)) {
        sum += count(rooks & rank7) * std::int64_t{cEval::rookseventhrank};
        sum += count(queens & rank7) * std::int64_t{cEval::queenseventhrank};
    }
    return sum;
}

template <std::size_t N> void buildmob(int (&table)[N], int first, int step) {
    for (std::size_t i = 0; i < N; ++i)
        table[i] = static_cast<int>(first + static_cast<std::int64_t>(i) * step);
}

// White minus Black of one block element.
std::int64_t diff(const int (&block)[2][2], int phase) {
    return std::int64_t{block[cW][phase]} - block[cB][phase];
}

std::int64_t materialdiff(const cMaterial& material) {
    return std::int64_t{material.material[cW]} - std::int64_t{material.material[cB]};
}
} // namespace

int gamephase(const cMaterial& material) {
    const unsigned* n = material.pcenum;
    const int count = static_cast<int>(n[pwP] + n[pbP] + n[pwB] + n[pbB]) +
                      2 * static_cast<int>(n[pwR] + n[pbR]) + 4 * static_cast<int>(n[pwQ] + n[pbQ]);
    return (std::max(0, 24 - count) * 256 + 12) / 24;
}

int blendscore(std::int64_t ope, std::int64_t end, int phase, unsigned side) {
    std::int64_t blended = ((256 - phase) * ope + phase * end) / 256;
    if (side == cB) blended = -blended;
    return static_cast<int>(std::clamp<std::int64_t>(blended, -MaxStaticScore, MaxStaticScore));
}

void cEval::init_opt() {
    evalpawns = evalbishops = evalknights = evalrooks = evalqueens = true;
    evalpsqt = evalblocked = evaldevelopment = evaldraw = true;
}

void cEval::init_mobility() {
    buildmob(bishopmob, bishopmobmin, bishopmobmax);
    buildmob(rookmob, rookmobmin, rookmobmax);
    buildmob(knightmob, knightmobmin, knightmobmax);
    buildmob(queenmob, queenmobmin, queenmobmax);
}

void cEval::reset_all_arrays() {
    clearblocks();
    drawflag = false;
}

void cEval::clearblocks() {
    for (auto* block : {pawns, score, mob, dev, blo, pos})
        block[cW][OPE] = block[cW][END] = block[cB][OPE] = block[cB][END] = 0;
}

// The terms are summed in locals and each block is written once; `score` and `mob`, which no term
// writes, are cleared but left out of the sums.
int cEval::eval(const cBoard& board, const cMaterial& material, cPawntable& pawntable) {
    drawflag = false;
    // The draw rule looks only at pawnless material; most positions have pawns and skip the call.
    if (evaldraw && material.pcenum[pwP] + material.pcenum[pbP] == 0) {
        balance(board, material);
        if (drawflag) {
            clearblocks();
            return 0;
        }
    }
    pawns[cW][OPE] = pawns[cW][END] = pawns[cB][OPE] = pawns[cB][END] = 0;
    if (evalpawns && !pawntable.probe_pawn(pawns[cW], pawns[cB], board.pawnkey))
        score_pawnmiss(board, material, pawntable);

    const sSides place = {placementsum<cW>(board, material, evalrooks, evalqueens),
                          placementsum<cB>(board, material, evalrooks, evalqueens)};
    pos[cW][OPE] = pos[cW][END] = static_cast<int>(place.w);
    pos[cB][OPE] = pos[cB][END] = static_cast<int>(place.b);

    sSides blocked;
    if (evalblocked) blocked = blockedsums(board);
    blo[cW][OPE] = static_cast<int>(blocked.w);
    blo[cB][OPE] = static_cast<int>(blocked.b);
    blo[cW][END] = blo[cB][END] = 0;

    sSides develop;
    if (evaldevelopment) develop = {developsum<cW>(board), developsum<cB>(board)};
    dev[cW][OPE] = static_cast<int>(develop.w);
    dev[cB][OPE] = static_cast<int>(develop.b);
    dev[cW][END] = dev[cB][END] = 0;

    score[cW][OPE] = score[cW][END] = score[cB][OPE] = score[cB][END] = 0;
    mob[cW][OPE] = mob[cW][END] = mob[cB][OPE] = mob[cB][END] = 0;

    const std::int64_t m = materialdiff(material);
    std::int64_t po = 0, pe = 0;
    if (evalpsqt) {
        po = std::int64_t{material.psqope[cW]} - material.psqope[cB];
        pe = std::int64_t{material.psqend[cW]} - material.psqend[cB];
    }
    const std::int64_t ope = m + po + diff(pawns, OPE) + diff(pos, OPE) + diff(blo, OPE) + diff(dev, OPE);
    const std::int64_t end = m + pe + diff(pawns, END) + diff(pos, END);
    return blendscore(ope, end, gamephase(material), board.side);
}

int cEval::lazyeval(const cBoard& board, const cMaterial& material) const {
    const std::int64_t m = materialdiff(material);
    const std::int64_t ope = m + material.psqope[cW] - material.psqope[cB];
    const std::int64_t end = m + material.psqend[cW] - material.psqend[cB];
    return blendscore(ope, end, gamephase(material), board.side);
}

void cEval::score_rooks(const cBoard& board, const cMaterial& material) {
    addpos(placementsum<cW>(board, material, true, false), placementsum<cB>(board, material, true, false));
}

void cEval::score_queens(const cBoard& board, const cMaterial& material) {
    addpos(placementsum<cW>(board, material, false, true), placementsum<cB>(board, material, false, true));
}

void cEval::addpos(std::int64_t white, std::int64_t black) {
    addto(pos[cW][OPE], white);
    addto(pos[cW][END], white);
    addto(pos[cB][OPE], black);
    addto(pos[cB][END], black);
}

void cEval::score_blocked(const cBoard& board) {
    const sSides penalty = blockedsums(board);
    addto(blo[cW][OPE], penalty.w);
    addto(blo[cB][OPE], penalty.b);
}

void cEval::score_development(const cBoard& board) {
    addto(dev[cW][OPE], developsum<cW>(board));
    addto(dev[cB][OPE], developsum<cB>(board));
}

void cEval::logeval(const cBoard& board, const cMaterial& material, cPawntable& pawntable) {
    if (!logger.on) return;
    std::ostream& out = logger.stream;
    const int p = gamephase(material);
    out << "static eval (" << eval(board, material, pawntable) << ")";
    out << "lazy eval (" << lazyeval(board, material) << ")\n";
    const unsigned positional = static_cast<unsigned>(eval(board, material, pawntable)) -
                                material.material[cW] - material.material[cB];
    out << "positional score (" << positional << ")\n";
    if (drawflag) {
        out << "material drawflag set, returned score 0\n";
        out.flush();
        return;
    }
    out << " phase = " << p << "\n psq[OPE] = " << material.psqope[cW] - material.psqope[cB]
        << "\n psq[END] = " << material.psqend[cW] - material.psqend[cB];
    const struct {
        const char* name;
        const int (*block)[2];
    } blocks[] = {{"score", score}, {"pawns", pawns}, {"mob", mob}, {"dev", dev}, {"blo", blo}, {"pos", pos}};
    for (const auto& b : blocks) {
        out << "\n " << b.name << "[cW][OPE] = " << b.block[cW][OPE] << " " << b.name
            << "[cB][OPE] = " << b.block[cB][OPE] << "\n " << b.name << "[cW][END] = " << b.block[cW][END]
            << " " << b.name << "[cB][END] = " << b.block[cB][END];
    }
    out << "\n material " << materialdiff(material) << " (white = " << material.material[cW]
        << ") (black = " << material.material[cB] << ")\n";
    out.flush();
}
