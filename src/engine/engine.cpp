#include "engine/engine.h"

#include "board/fen.h"
#include "board/legal.h"

cEngine::cEngine() {
    // A "go" before any position searches the start position, never an unset board.
    setepdposition(startfen, searcher.board, searcher.material, searcher.history);
}

tMove cEngine::firstlegalmove() {
    searcher.board.ply = 0;
    return ::firstlegalmove(searcher.board, searcher.material, searcher.history, searcher.movelist);
}
