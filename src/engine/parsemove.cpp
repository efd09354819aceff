/*
 * Turns a move in coordinate text, such as "e2e4" or "e7e8q", into the game's move and plays it.
 * The four square characters are checked first, a fifth letter picks the promoted piece for the
 * side to move, and the move is played only when findmove returns a legal one. Every refusal is
 * logged and returns false with no move played.
 */
#include <iostream>

#include "board/log.h"
#include "board/tables.h"
#include "engine/engine.h"

bool cEngine::parse_move(std::string text) {
    if (text.size() < 4) {
        logonly("Bad move length ", text, "\n");
        return false;
    }
    auto isfile = [](char c) { return c >= 'a' && c <= 'h'; };
    auto isrank = [](char c) { return c >= '1' && c <= '8'; };
    if (!isfile(text[0]) || !isrank(text[1]) || !isfile(text[2]) || !isrank(text[3])) {
        logonly("Bad move chars ", text, "\n");
        return false;
    }
    logonly("parsing ", text, "\n");
    cBoard& board = searcher.board;
    unsigned prom = 0;
    // Characters after the fifth are ignored.
    if (text.size() >= 5) {
        // The piece code is the white one plus base: with black to move, "e2e1q" gives pwQ + 1.
        const unsigned base = board.side == cW ? 0 : 1;
        switch (text[4]) {
        case 'q':
            prom = pwQ + base;
            break;
        case 'r':
            prom = pwR + base;
            break;
        case 'b':
            prom = pwB + base;
            break;
        case 'n':
            prom = pwN + base;
            break;
        default:
            std::cout << " UNDETECTED PROM ";
            logonly("UNDETECTED PROM ", text, "\n");
            return false;
        }
    }
    const unsigned from = fr2sq(chartofile(text[0]), chartorank(text[1]));
    const unsigned to = fr2sq(chartofile(text[2]), chartorank(text[3]));
    // With no fifth letter prom is 0, and findmove then takes the first legal move between the two
    // squares, whatever piece it promotes to.
    const tMove found = findmove(from, to, prom);
    if (found != NullMove) {
        logonly("parsed move ", text, "\n");
        playmove(found);
        return true;
    }
    // Read by a GUI: xboard would take "not found" for a failed engine start.
    std::cout << "\n error move not legal " << text;
    logonly("error move not found ", text, "\n");
    return false;
}
