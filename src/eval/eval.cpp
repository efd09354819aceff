#include "eval/eval.h"

#include <algorithm>
#include <initializer_list>

#include "board/bitboards.h"
#include "board/log.h"
#include "board/tables.h"

namespace {
constexpr unsigned sq(const char (&name)[3]) { return fr2sq(name[0] - 'a', name[1] - '1'); }

// Weights come from outside; a block that leaves the 32-bit range wraps instead of overflowing.
inline void addto(int& block, std::int64_t delta) { block = static_cast<int>(block + delta); }

// A piece on one of two squares (the same square twice for one) together with one of two pieces on
// one of two squares costs its owner the weight once.
struct sBlockedPattern {
    unsigned owner;
    unsigned piece, at1, at2;
    unsigned other1, other2, on1, on2;
    const int* weight;
};

constexpr sBlockedPattern blockedpatterns[] = {
    // Bishops shut in by an enemy pawn.
    {cW, pwB, sq("a7"), sq("a7"), pbP, pbP, sq("b6"), sq("b6"), &cEval::trB},
    {cW, pwB, sq("h7"), sq("h7"), pbP, pbP, sq("g6"), sq("g6"), &cEval::trB},
    {cW, pwB, sq("a6"), sq("a6"), pbP, pbP, sq("b5"), sq("b5"), &cEval::trB},
    {cW, pwB, sq("h6"), sq("h6"), pbP, pbP, sq("g5"), sq("g5"), &cEval::trB},
    {cB, pbB, sq("a2"), sq("a2"), pwP, pwP, sq("b3"), sq("b3"), &cEval::trB},
    {cB, pbB, sq("h2"), sq("h2"), pwP, pwP, sq("g3"), sq("g3"), &cEval::trB},
    {cB, pbB, sq("a3"), sq("a3"), pwP, pwP, sq("b4"), sq("b4"), &cEval::trB},
    {cB, pbB, sq("h3"), sq("h3"), pwP, pwP, sq("g4"), sq("g4"), &cEval::trB},
    // Rooks shut in by their own uncastled king.
    {cW, pwK, sq("c1"), sq("b1"), pwR, pwR, sq("a1"), sq("b1"), &cEval::trR},
    {cW, pwK, sq("f1"), sq("g1"), pwR, pwR, sq("h1"), sq("g1"), &cEval::trR},
    {cB, pbK, sq("c8"), sq("b8"), pbR, pbR, sq("a8"), sq("b8"), &cEval::trR},
    {cB, pbK, sq("f8"), sq("g8"), pbR, pbR, sq("h8"), sq("g8"), &cEval::trR},
    // Centre pawns blocked on their starting square by their own minor piece.
    {cW, pwP, sq("d2"), sq("d2"), pwB, pwN, sq("d3"), sq("d3"), &cEval::trP},
    {cW, pwP, sq("e2"), sq("e2"), pwB, pwN, sq("e3"), sq("e3"), &cEval::trP},
    {cB, pbP, sq("d7"), sq("d7"), pbB, pbN, sq("d6"), sq("d6"), &cEval::trP},
    {cB, pbP, sq("e7"), sq("e7"), pbB, pbN, sq("e6"), sq("e6"), &cEval::trP},
};

struct sHome {
    unsigned piece, square;
};
constexpr sHome minorhomes[2][4] = {
    {{pwB, sq("c1")}, {pwB, sq("f1")}, {pwN, sq("g1")}, {pwN, sq("b1")}},
    {{pbB, sq("c8")}, {pbB, sq("f8")}, {pbN, sq("g8")}, {pbN, sq("b8")}},
};
constexpr unsigned queenhome[2] = {sq("d1"), sq("d8")};
constexpr unsigned queens[2] = {pwQ, pbQ};
constexpr unsigned rooks[2] = {pwR, pbR};

// Rank index of the seventh rank for each colour.
constexpr int seventh[2] = {6, 1};

// The enemy of `us` is held on our seventh rank: an enemy pawn there, or the enemy king on it or
// behind it.
bool seventhtarget(const cMaterial& material, unsigned us) {
    const unsigned them = us ^ 1;
    if (material.pawnbb[pawns[them]] & rank_masks[seventh[us]]) return true;
    const int kingrank = ranks[material.pcelist[kings[them]][1]];
    return us == cW ? kingrank >= 6 : kingrank <= 1;
}

template <std::size_t N> void buildmob(int (&table)[N], int first, int step) {
    for (std::size_t i = 0; i < N; ++i)
        table[i] = static_cast<int>(first + static_cast<std::int64_t>(i) * step);
}

std::int64_t sumblocks(const cEval& e, int phase) {
    std::int64_t sum = 0;
    for (const auto* block : {e.pawns, e.score, e.mob, e.dev, e.blo, e.pos})
        sum += std::int64_t{block[cW][phase]} - block[cB][phase];
    return sum;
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
    for (auto* block : {pawns, score, mob, dev, blo, pos})
        block[cW][OPE] = block[cW][END] = block[cB][OPE] = block[cB][END] = 0;
    drawflag = false;
}

int cEval::eval(const cBoard& board, const cMaterial& material, cPawntable& pawntable) {
    reset_all_arrays();
    if (evaldraw) {
        balance(board, material);
        if (drawflag) return 0;
    }
    if (evalpawns) score_pawn(board, material, pawntable);
    if (evalrooks) score_rooks(board, material);
    if (evalqueens) score_queens(board, material);
    if (evalblocked) score_blocked(board);
    if (evaldevelopment) score_development(board);

    const std::int64_t m = materialdiff(material);
    std::int64_t po = 0, pe = 0;
    if (evalpsqt) {
        po = std::int64_t{material.psqope[cW]} - material.psqope[cB];
        pe = std::int64_t{material.psqend[cW]} - material.psqend[cB];
    }
    const std::int64_t ope = m + po + sumblocks(*this, OPE);
    const std::int64_t end = m + pe + sumblocks(*this, END);
    return blendscore(ope, end, gamephase(material), board.side);
}

int cEval::lazyeval(const cBoard& board, const cMaterial& material) const {
    const std::int64_t m = materialdiff(material);
    const std::int64_t ope = m + material.psqope[cW] - material.psqope[cB];
    const std::int64_t end = m + material.psqend[cW] - material.psqend[cB];
    return blendscore(ope, end, gamephase(material), board.side);
}

void cEval::score_rooks(const cBoard&, const cMaterial& material) {
    for (unsigned us = cW; us <= cB; ++us) {
        const unsigned them = us ^ 1;
        const U64 own = material.pawnbb[::pawns[us]], enemy = material.pawnbb[::pawns[them]];
        const bool heldon7 = seventhtarget(material, us);
        const unsigned piece = rooks[us];
        for (unsigned i = 1; i <= material.pcenum[piece]; ++i) {
            const unsigned s = material.pcelist[piece][i];
            const U64 file = file_masks[files[s]];
            std::int64_t bonus = 0;
            if (!(own & file)) {
                bonus += rooksemiopenfile;
                if (!(enemy & file)) bonus += rookopenfile;
            }
            if (ranks[s] == seventh[us] && heldon7) bonus += rookseventhrank;
            addto(pos[us][OPE], bonus);
            addto(pos[us][END], bonus);
        }
    }
}

void cEval::score_queens(const cBoard&, const cMaterial& material) {
    for (unsigned us = cW; us <= cB; ++us) {
        const unsigned piece = queens[us];
        if (material.pcenum[piece] == 0 || !seventhtarget(material, us)) continue;
        for (unsigned i = 1; i <= material.pcenum[piece]; ++i) {
            if (ranks[material.pcelist[piece][i]] != seventh[us]) continue;
            addto(pos[us][OPE], queenseventhrank);
            addto(pos[us][END], queenseventhrank);
        }
    }
}

void cEval::score_blocked(const cBoard& board) {
    const unsigned* s = board.squares;
    for (const sBlockedPattern& p : blockedpatterns) {
        if (s[p.at1] != p.piece && s[p.at2] != p.piece) continue;
        const bool other =
            s[p.on1] == p.other1 || s[p.on1] == p.other2 || s[p.on2] == p.other1 || s[p.on2] == p.other2;
        if (other) addto(blo[p.owner][OPE], -std::int64_t{*p.weight});
    }
}

void cEval::score_development(const cBoard& board) {
    for (unsigned us = cW; us <= cB; ++us) {
        std::int64_t count = 0;
        for (const sHome& h : minorhomes[us])
            if (board.squares[h.square] == h.piece) ++count;
        std::int64_t penalty = count * minordev;
        if (board.squares[queenhome[us]] != queens[us]) penalty += count * majorsoon;
        addto(dev[us][OPE], -penalty);
    }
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
