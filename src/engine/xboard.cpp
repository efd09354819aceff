// The xboard protocol loop: features, the command table, time controls and positions.
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/strutil.h"
#include "engine/engine.h"
#include "platform/buildvariant.h"
#include "platform/console.h"
#include "platform/stdinput.h"

namespace {
constexpr std::int64_t MaxClockMs = 0x7FFFFFFF;

// Protocol numbers are read in 64 bits and kept in the clock's range; negative times count as 0.
unsigned clampms(std::int64_t value, std::int64_t factor) {
    if (value <= 0) return 0;
    if (value > MaxClockMs / factor) return static_cast<unsigned>(MaxClockMs);
    return static_cast<unsigned>(value * factor);
}

// The number of a "ping" as read in 64 bits; text that holds no readable number is echoed as it stands.
std::string pingreply(const std::string& rest) {
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    const std::size_t i = rest[start] == '+' ? start + 1 : start;
    std::int64_t value = 0;
    const char* first = rest.data() + i;
    const auto [end, error] = std::from_chars(first, rest.data() + rest.size(), value);
    if (error != std::errc() || end == first || (i > start && *first == '-')) return rest.substr(start);
    return std::to_string(value);
}
} // namespace

void cEngine::sayfeatures() {
    std::cout << "\nfeature ping=1\n"
              << "feature setboard=1\n"
              << "feature usermove=1\n"
              << "feature time=1\n"
              << "feature reuse=1\n"
              << "feature analyze=1\n"
              << "feature myname=\"" << ProgramName << "\"\n"
              << "feature name=0\n"
              << "feature pause=0\n"
              << "feature playother=1\n"
              << "feature done=1\n"
              << std::flush;
}

void cEngine::startxboard() {
    enginecolour = NoSide;
    useponder = false;
    analyzemode = false;
    searcher.ucimode = false;
    searcher.xboardmode = true;
    sayfeatures();
}

void cEngine::xboardlevel(std::string line, int skip) {
    std::int64_t values[4] = {0, 0, 0, 0}; // moves, minutes, seconds, increment
    std::string rest =
        skip < static_cast<int>(line.size()) ? line.substr(static_cast<std::size_t>(skip)) : "";
    const auto colon = rest.find(':');
    const bool withseconds = colon != std::string::npos;
    if (withseconds) rest[colon] = ' ';
    std::istringstream in(rest);
    int order[4] = {0, 1, 2, 3};
    if (!withseconds) order[2] = 3;
    const int fields = withseconds ? 4 : 3;
    for (int i = 0; i < fields; ++i) {
        std::string word;
        if (!(in >> word)) break;
        // A field that is no integer ends the reading; it and the later ones stay 0.
        std::size_t digits = (word[0] == '-' || word[0] == '+') ? 1 : 0;
        if (digits >= word.size() || word.find_first_not_of("0123456789", digits) != std::string::npos) break;
        values[order[i]] = strtoint64(word, 0);
    }
    const unsigned moves =
        values[0] < 0 ? 0 : static_cast<unsigned>(std::min<std::int64_t>(values[0], 100000));
    const std::int64_t minutes = clampms(values[1], 60000), seconds = clampms(values[2], 1000);
    const unsigned base = static_cast<unsigned>(std::min<std::int64_t>(minutes + seconds, MaxClockMs));
    const unsigned inc = clampms(values[3], 1000);
    cClock& clock = searcher.clock;
    clock.setmovestogo(moves, cW);
    clock.setmovestogo(moves, cB);
    clock.movespercontrol = moves;
    levelmoves = static_cast<int>(moves);
    clock.setsessiontime(base, cW);
    clock.setsessiontime(base, cB);
    clock.setinc(inc, cW);
    clock.setinc(inc, cB);
    clock.setdepth(48);
    clock.fixeddepth = false;
    // The latest time-control command decides: a level ends a fixed time per move.
    clock.settimepermove(0);
    clock.fixedtime = false;
    sdcap = -1;
    gameclock = true;
}

// Clears the time control of both sides together with the values kept beside the clock.
void cEngine::resetxboardclock() {
    searcher.clock.resettimeparam(cW);
    searcher.clock.resettimeparam(cB);
    sdcap = -1;
    gameclock = false;
    owntime = opptime = -1;
}

void cEngine::xboardquit() {
    searcher.hashtable.delete_tables();
    std::cout << std::flush;
    std::exit(0);
}

void cEngine::process_xboard() {
    set_unbuffered_stdout();
    startxboard();
    resetxboardclock();
    std::string command, line;
    for (;;) {
        command.clear();
        if (static_cast<int>(searcher.board.side) == enginecolour || analyzemode) {
            if (!checkresult()) {
                xboard_think();
                if (useponder && !analyzemode && !searcher.commandpending) xboard_ponder();
            }
        }
        if (searcher.takependingline(command)) {
            // The search stopped at the end of input: in analysis mode the next pass would search
            // again without ever reading, so end here as on "quit".
            if (command.empty() && stdin_eof()) xboardquit();
            std::cout << "******* handling interrupt command <" << command << ">\n";
        } else {
            if (!stdin_readline(line, 65534)) xboardquit();
            if (line.empty()) continue;
            command = line;
        }
        striptrailing(command);
        handlexboard(command);
    }
}

bool cEngine::handlexboard(const std::string& command) {
    static const char* const words[] = {
        "xboard",    "accepted ", "rejected ", "analyze",   "exit",      "protover",  "new",   "hard",
        "easy",      "quit",      "random",    "force",     "go",        "playother", "white", "black",
        "level ",    "undo",      "remove",    "sd ",       "st ",       "time ",     "otim ", "ping ",
        "usermove ", "print",     "setboard ", "clearhash", "perftfile", "eval",      "fenstr"};
    int pos = -1;
    std::string word;
    for (const char* w : words) {
        if (findsubstr(w, command, pos)) {
            word = w;
            break;
        }
    }
    if (word.empty()) return false;
    cClock& clock = searcher.clock;
    cBoard& board = searcher.board;
    const std::size_t at = static_cast<std::size_t>(pos);
    if (word == "xboard" || word == "accepted " || word == "rejected ") {
    } else if (word == "analyze") {
        analyzemode = true;
        searcher.searchmode = SearchInfinite;
    } else if (word == "exit") {
        analyzemode = false;
        searcher.searchmode = SearchNormal;
    } else if (word == "protover") {
        sayfeatures();
    } else if (word == "new") {
        enginecolour = cB;
        setepdposition(startfen, board, searcher.material, searcher.history);
        resetxboardclock();
    } else if (word == "hard") {
        useponder = true;
    } else if (word == "easy") {
        useponder = false;
    } else if (word == "quit") {
        xboardquit();
    } else if (word == "random") {
    } else if (word == "force") {
        enginecolour = NoSide;
    } else if (word == "go") {
        enginecolour = static_cast<int>(board.side);
    } else if (word == "playother") {
        enginecolour = static_cast<int>(board.side ^ 1);
    } else if (word == "white" || word == "black") {
    } else if (word == "level ") {
        xboardlevel(command, pos + 6);
    } else if (word == "undo") {
        if (searcher.history.count >= 1) {
            takemove(board, searcher.material, searcher.history);
            board.ply = 0;
        }
    } else if (word == "remove") {
        if (searcher.history.count >= 2) {
            takemove(board, searcher.material, searcher.history);
            takemove(board, searcher.material, searcher.history);
            board.ply = 0;
        }
    } else if (word == "sd ") {
        const std::int64_t n = strtoint64(command, at + 3);
        clock.setdepth(n < 0 || n > 48 ? 48 : static_cast<unsigned>(n));
        clock.fixedtime = false;
        clock.fixeddepth = true;
        sdcap = static_cast<int>(clock.depth);
    } else if (word == "st ") {
        clock.settimepermove(clampms(strtoint64(command, at + 3), 1000));
        clock.fixedtime = true;
        // A fixed time per move ends a level: no moves to a control, no base time, no increment.
        for (unsigned side : {cW, cB}) {
            clock.setmovestogo(0, side);
            clock.setsessiontime(0, side);
            clock.setinc(0, side);
        }
        clock.movespercontrol = 0;
        levelmoves = 0;
        clock.fixeddepth = false;
        clock.setdepth(48);
        sdcap = -1;
        gameclock = true;
    } else if (word == "time ") {
        if (EchoesClockCommands) std::cout << "***************time recog (" << command << ")\n";
        clock.fixedtime = false;
        clock.setdepth(48);
        const unsigned t = clampms(strtoint64(command, at + 5), 10);
        clock.setmovetime(t, enginecolour == cW ? cW : cB);
        owntime = t;
        gameclock = true;
    } else if (word == "otim ") {
        if (EchoesClockCommands) std::cout << "*******************otim recog (" << command << ")\n";
        const unsigned t = clampms(strtoint64(command, at + 5), 10);
        clock.setmovetime(t, enginecolour == cW ? cB : cW);
        opptime = t;
        gameclock = true;
    } else if (word == "ping ") {
        std::cout << "pong " << pingreply(command.substr(at + 5)) << "\n";
    } else if (word == "usermove ") {
        const std::string move = command.substr(at + 9);
        if (!parse_move(move)) {
            std::cout << "\n not understood move " << move << "\n";
            std::cout << "Illegal move: " << move << "\n";
        }
    } else if (word == "print") {
        board.printboard();
        searcher.material.printmaterial();
        std::cout << "\n";
    } else if (word == "setboard ") {
        const std::string fen = command.size() > 9 ? command.substr(9) : "";
        if (!setepdposition(fen, board, searcher.material, searcher.history))
            std::cout << "\ntellusererror Illegal position\n";
    } else if (word == "clearhash") {
        searcher.hashtable.reset_tables();
    } else if (word == "perftfile") {
        searcher.history.clearhistory();
        resetxboardclock();
        searcher.searchmode = SearchPerftFile;
    } else if (word == "eval") {
        const int s = searcher.evaluator.eval(board, searcher.material, searcher.pawntable);
        std::cout << "\n eval score: " << s << "\n normalised : " << s * 100 / 256 << "\n";
    } else if (word == "fenstr") {
        std::cout << "\n" << fenfromboard(board, searcher.material);
    }
    return true;
}
