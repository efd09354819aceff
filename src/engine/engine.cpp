#include "engine/engine.h"

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"

cEngine::cEngine() {
    // A "go" before any position searches the start position, never an unset board.
    setepdposition(startfen, searcher.board, searcher.material, searcher.history);
}

tMove cEngine::firstlegalmove() {
    cBoard& b = searcher.board;
    b.ply = 0;
    gen_all_moves(b, searcher.material, searcher.movelist, NullMove);
    for (unsigned i = 0; i < searcher.movelist.movecount[0]; ++i) {
        tMove m = searcher.movelist.moves[0][i];
        const bool illegal = makemove(b, searcher.material, searcher.history, m);
        takemove(b, searcher.material, searcher.history);
        if (!illegal) return m;
    }
    return NullMove;
}
