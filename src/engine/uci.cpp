// The UCI loop: identification, options, readiness and the diagnostic commands.
#include <iostream>

#include "board/strutil.h"
#include "engine/engine.h"
#include "platform/console.h"
#include "platform/stdinput.h"

void cEngine::initucioptions() { useponder = false; }

void cEngine::sayversion() {
    std::cout << "id name Kestrum 1.0\n\n"
              << "id author Miro Tessaly\n\n";
    searcher.ucimode = true;
    searcher.xboardmode = false;
    std::cout << std::flush;
}

void cEngine::sayucioptions() {
    std::cout << "option name Hash type spin default 32 min 16 max 1024\n"
              << "option name Ponder type check default false\n";
}

void cEngine::setucioptions(std::string line) {
    int pos;
    if (findsubstr("setoption name Hash value ", line, pos)) {
        const unsigned n = static_cast<unsigned>(strtoint(line, 26));
        const unsigned mb = n > 1024 ? 1024 : (n <= 15 ? 16 : n);
        if (!searcher.hashtable.makenewtable(mb))
            std::cout << "info string hash table of " << mb << " MB could not be had, the old table stays\n";
    } else if (findsubstr("setoption name Ponder value ", line, pos)) {
        if (findsubstr("true", line, pos)) {
            useponder = true;
        } else if (findsubstr("false", line, pos)) {
            useponder = false;
        }
    }
    std::cout << std::flush;
}

bool cEngine::handleuci(const std::string& line) {
    int pos;
    if (findsubstr("uci", line, pos) && !findsubstr("ucinewgame", line, pos)) {
        sayversion();
        sayucioptions();
        std::cout << "uciok\n";
    } else if (findsubstr("isready", line, pos)) {
        std::cout << "readyok\n";
    } else if (findsubstr("quit", line, pos)) {
        return false;
    } else if (findsubstr("ucinewgame", line, pos)) {
    } else if (findsubstr("position", line, pos)) {
        uciposition(line);
    } else if (findsubstr("setoption", line, pos)) {
        setucioptions(line);
    } else if (findsubstr("go", line, pos)) {
        uci_go(line);
        if (quitrequested) return false;
    } else if (findsubstr("eval", line, pos)) {
        std::cout << "\n eval score: " << searcher.evaluator.eval(searcher.board, searcher.material, searcher.pawntable)
                  << "\n";
    } else if (findsubstr("print", line, pos)) {
        searcher.board.printboard();
        std::cout << "\n";
    } else {
        std::cout << "unknown command " << line << "\n";
    }
    return true;
}

void cEngine::process_uci() {
    set_unbuffered_stdout();
    initucioptions();
    sayversion();
    sayucioptions();
    std::cout << "uciok\n";
    std::string line;
    while (stdin_readline(line, 1 << 20)) {
        std::cout << std::flush;
        striptrailing(line);
        if (!handleuci(line)) return;
    }
}
