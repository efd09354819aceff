// The UCI loop: identification, options, readiness and the diagnostic commands.
#include <cstdint>
#include <iostream>
#include <sstream>

#include "board/strutil.h"
#include "engine/engine.h"
#include "platform/buildvariant.h"
#include "platform/console.h"
#include "platform/stdinput.h"

// Pondering stays off until a setoption line turns it on; process_uci calls this before announcing
// the options.
void cEngine::initucioptions() { useponder = false; }

void cEngine::sayversion() {
    std::cout << "id name " << ProgramName << "\n\n"
              << "id author Miro Tessaly\n\n";
    // Identifying switches the searcher to UCI output, which is why this runs both at start and on
    // each "uci" line.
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
    if (findsubstrend("setoption name Hash value ", line, pos)) {
        // A negative number, taken as unsigned, is a huge size and gets the largest table.
        const std::int64_t n = strtoint64(line, static_cast<std::size_t>(pos));
        // Worked: "value 8" gives 16, "value 2000" gives 1024, and "value 64" stays 64.
        const unsigned mb = n < 0 || n > 1024 ? 1024 : (n <= 15 ? 16 : static_cast<unsigned>(n));
        // The table reports a size it cannot have (and keeps a working one); the GUI gets that
        // report as one "info string" line.
        std::ostringstream report;
        // cout writes into the string only for the makenewtable call and is pointed back right
        // after; without that step every later reply would land in the string.
        std::streambuf* const out = std::cout.rdbuf(report.rdbuf());
        const bool had = searcher.hashtable.makenewtable(mb);
        std::cout.rdbuf(out);
        if (!had) {
            std::string text = report.str();
            // Leading blanks and line ends and trailing line ends are cut, so the report fits the
            // one info line.
            text.erase(0, text.find_first_not_of("\n "));
            text.erase(text.find_last_not_of('\n') + 1);
            std::cout << "info string " << text << "\n";
        }
    } else if (findsubstr("setoption name Ponder value ", line, pos)) {
        // A value naming neither word leaves useponder as it was.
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
    // "uci" also occurs inside "ucinewgame", so that line is excluded here and reaches its own
    // empty branch below.
    if (findsubstr("uci", line, pos) && !findsubstr("ucinewgame", line, pos)) {
        sayversion();
        sayucioptions();
        std::cout << "uciok\n";
    } else if (findsubstr("isready", line, pos)) {
        std::cout << "readyok\n";
    } else if (findsubstr("quit", line, pos)) {
        // False ends the loop in process_uci.
        return false;
    } else if (findsubstr("ucinewgame", line, pos)) {
    } else if (findsubstr("position", line, pos)) {
        uciposition(line);
    } else if (findsubstr("setoption", line, pos)) {
        setucioptions(line);
    } else if (findsubstr("go", line, pos)) {
        uci_go(line);
    } else if (findsubstr("eval", line, pos)) {
        std::cout << "\n eval score: "
                  << searcher.evaluator.eval(searcher.board, searcher.material, searcher.pawntable) << "\n";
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
    for (;;) {
        // A line that ended the last search is handled before any new line is read.
        if (ucihaspending) {
            ucihaspending = false;
            line = ucipending;
        } else if (!stdin_readline(line, 1 << 20)) {
            return;
        }
        std::cout << std::flush;
        striptrailing(line);
        if (!handleuci(line)) return;
    }
}
