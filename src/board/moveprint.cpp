#include "board/moveprint.h"

#include <iostream>

#include "board/tables.h"

std::string printmove(tMove move) {
    std::string text = printsquare(FROM(move)) + printsquare(TO(move));
    switch (PROMOTED(move)) {
    case 0:
        break;
    case pwN:
    case pbN:
        text += 'n';
        break;
    case pwB:
    case pbB:
        text += 'b';
        break;
    case pwR:
    case pbR:
        text += 'r';
        break;
    case pwQ:
    case pbQ:
        text += 'q';
        break;
    default:
        // A word from outside (a damaged book record, say) can carry any code. Its text is only ever
        // shown or logged, so the piece is written as '?' and the program goes on; the printer has no
        // side effect, as it is called in the middle of log and protocol lines.
        text += '?';
        break;
    }
    return text;
}

void printmovelong(tMove move) {
    // A code beyond the piece codes (a corrupt word) prints as '?'.
    const auto code = [](unsigned c) { return c <= pbK ? piecechar(c) : '?'; };
    std::cout << "->" << printsquare(FROM(move)) << "->" << printsquare(TO(move)) << " captured: ["
              << code(CAPTURED(move)) << "] promoted to: [" << code(PROMOTED(move)) << "]";
}
