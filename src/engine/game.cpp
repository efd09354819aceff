// The game operations of the engine: the position the protocols play on, kept in the searcher's
// records. The game is played at the root of the search's line: every operation here starts at ply 0,
// and only a move played leaves the line one ply down (the board printer shows it) until the next.
#include "board/fen.h"
#include "board/legal.h"
#include "board/movegen.h"
#include "engine/engine.h"

namespace {
void toroot(cSearcher& s) { s.board.ply = 0; }
} // namespace

bool cEngine::setposition(const std::string& fen) {
    return setepdposition(fen, searcher.board, searcher.material, searcher.history);
}

std::size_t cEngine::playmoves(const std::vector<std::string>& moves) {
    std::size_t played = 0;
    while (played < moves.size() && parse_move(moves[played]))
        ++played;
    return played;
}

void cEngine::playmove(tMove move) {
    cSearcher& s = searcher;
    toroot(s);
    makemove(s.board, s.material, s.history, move);
}

bool cEngine::takeback(unsigned n) {
    cSearcher& s = searcher;
    if (s.history.count < n) return false;
    for (unsigned i = 0; i < n; ++i)
        takemove(s.board, s.material, s.history);
    toroot(s);
    return true;
}

tMove cEngine::findmove(unsigned from, unsigned to, unsigned prom) {
    cSearcher& s = searcher;
    toroot(s);
    gen_all_moves(s.board, s.material, s.movelist, NullMove);
    // A move the game history cannot record is refused like an illegal one.
    tMove found = NullMove;
    if (!s.history.hasroom(3)) return found;
    // The walk stops at the move found: the moves after it are not made.
    visitlegalmoves(s.board, s.material, s.history, s.movelist, [&](tMove m) {
        if (FROM(m) != from || TO(m) != to || (prom != 0 && prom != PROMOTED(m))) return true;
        found = m;
        return false;
    });
    return found;
}

bool cEngine::islegalhere(tMove move) {
    toroot(searcher);
    return searcher.checkmoveislegal(move);
}

bool cEngine::legalreply(tMove move, tMove reply) {
    cSearcher& s = searcher;
    if (move == NullMove || reply == NullMove || !s.history.hasroom(2)) return false;
    // The reply is generated one ply down, where the search would meet it.
    playmove(move);
    const bool legal = s.checkmoveislegal(reply);
    takeback(1);
    return legal;
}

tMove cEngine::firstlegalmove() {
    toroot(searcher);
    return ::firstlegalmove(searcher.board, searcher.material, searcher.history, searcher.movelist);
}

unsigned cEngine::legalmovecount() {
    toroot(searcher);
    return countlegalmoves(searcher.board, searcher.material, searcher.history, searcher.movelist);
}

void cEngine::computeaside() {
    // Kept outside the stack: the history is large.
    static cBoard board;
    static cMaterial material;
    static cHistory history;
    cSearcher& s = searcher;
    board = s.board;
    material = s.material;
    history = s.history;
    s.compute();
    s.board = board;
    s.material = material;
    s.history = history;
}
