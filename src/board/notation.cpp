#include "board/notation.h"

#include <cstdlib>
#include <iostream>

#include "board/tables.h"

std::string printmove(tMove move) {
    std::string text = printsquare(FROM(move)) + printsquare(TO(move));
    switch (PROMOTED(move)) {
    case 0: break;
    case pwN:
    case pbN: text += 'n'; break;
    case pwB:
    case pbB: text += 'b'; break;
    case pwR:
    case pbR: text += 'r'; break;
    case pwQ:
    case pbQ: text += 'q'; break;
    default: std::cout << "\n prom piece print error" << std::flush; std::exit(1);
    }
    return text;
}

void printmovelong(tMove move) {
    std::cout << "->" << printsquare(FROM(move)) << "->" << printsquare(TO(move)) << " captured: ["
              << piecechar(CAPTURED(move)) << "] promoted to: [" << piecechar(PROMOTED(move)) << "]";
}
