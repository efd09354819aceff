// UCI "position" and "go": set up the position, turn the go line into the clock, search, answer.
#include <iostream>

#include "board/fen.h"
#include "board/log.h"
#include "board/notation.h"
#include "board/strutil.h"
#include "engine/engine.h"
#include "platform/stdinput.h"

namespace {
constexpr std::int64_t MaxClockMs = 0x7FFFFFFF;

// Times are read in 64 bits; negative ones count as 0.
unsigned clampms(std::int64_t value) {
    if (value <= 0) return 0;
    return value > MaxClockMs ? static_cast<unsigned>(MaxClockMs) : static_cast<unsigned>(value);
}

// An infinite or ponder search that ended by itself answers only once its ending line has come:
// "stop", or "ponderhit" for a ponder search. "isready" is answered meanwhile. True, with the line,
// when another line ended the wait (it is run after the bestmove line); false on the ending line
// and at the end of input.
bool waitforend(bool ponder, std::string& line) {
    int pos;
    while (stdin_readline(line, 1 << 20)) {
        striptrailing(line);
        if (findsubstr("isready", line, pos)) {
            std::cout << "readyok\n" << std::flush;
            continue;
        }
        if (findsubstr("stop", line, pos) || (ponder && findsubstr("ponderhit", line, pos))) return false;
        return true;
    }
    return false;
}
} // namespace

void cEngine::uciposition(std::string line) {
    int pos;
    if (findsubstr("startpos", line, pos)) {
        if (!setposition(startfen)) return;
    } else if (findsubstrend("fen ", line, pos)) {
        line = line.substr(static_cast<std::size_t>(pos));
        // A rejected FEN keeps the previous position, and its move list is not played.
        if (!setposition(line)) {
            // The reader's message ends without a line end; the next reply must start a line.
            std::cout << "\n";
            return;
        }
    } else {
        std::cout << "\n error - not starting position defined \n";
        return;
    }
    if (!findsubstrend("moves ", line, pos)) return;
    std::vector<std::string> moves;
    stringsplitter(line.substr(static_cast<std::size_t>(pos)), ' ', moves);
    const std::size_t played = playmoves(moves);
    if (played < moves.size()) {
        std::cout << " ERROR parsing " << moves[played] << "\n";
        return;
    }
    searcher.board.printboard();
    std::cout << "\n";
}

void cEngine::init_go() { searcher.clock.resetlimits(); }

void cEngine::uci_go(std::string line) {
    cSearcher& s = searcher;
    cClock& clock = s.clock;
    init_go();
    int pos;
    auto value = [&](const char* keyword) -> std::int64_t {
        int end;
        findsubstrend(keyword, line, end);
        return strtoint64(line, static_cast<std::size_t>(end) + 1);
    };
    bool depthgiven = false, clockgiven = false;
    unsigned depth = 48;
    if (findsubstr("depth", line, pos)) {
        const std::int64_t d = value("depth");
        depth = d < 0 || d > 48 ? 48 : static_cast<unsigned>(d);
        depthgiven = true;
    }
    if (findsubstr("movetime", line, pos)) {
        clock.settimelimit(clampms(value("movetime")));
        clockgiven = true;
    }
    if (findsubstr("infinite", line, pos)) s.searchmode = SearchInfinite;
    if (findsubstr("wtime", line, pos)) {
        clock.setclocklimit(clampms(value("wtime")), cW);
        clockgiven = true;
    }
    if (findsubstr("btime", line, pos)) {
        clock.setclocklimit(clampms(value("btime")), cB);
        clockgiven = true;
    }
    // With no time left an increment cannot be spent: it comes only after the move.
    const bool wout = findsubstr("wtime", line, pos) && clock.movetime[cW] == 0;
    const bool bout = findsubstr("btime", line, pos) && clock.movetime[cB] == 0;
    if (findsubstr("winc", line, pos) && !wout) clock.setinc(clampms(value("winc")), cW);
    if (findsubstr("binc", line, pos) && !bout) clock.setinc(clampms(value("binc")), cB);
    if (findsubstr("ponder", line, pos)) s.searchmode = SearchPonder;
    if (findsubstr("movestogo", line, pos)) {
        const std::int64_t n = value("movestogo");
        const unsigned mtg = n <= 0 ? 0 : static_cast<unsigned>(std::min<std::int64_t>(n, 100000));
        clock.setmovestogo(mtg, sidetomove());
        clock.movespercontrol = mtg;
    }
    // A depth is a cap beside the clock: with a clock both hold; without one only the depth ends it.
    if (depthgiven) clock.setdepthlimit(depth, !clockgiven);
    logonly("Kestrum entering think \nmovestogo ", clock.movestogo[cW], "(w) ", clock.movestogo[cB], "(b)",
            "\ndepth ", clock.depth, "\nwtime ", clock.movetime[cW], "\nbtime ", clock.movetime[cB],
            "\nmovetime ", clock.timepermove, "\n");
    s.compute();

    std::string pending;
    bool haspending = false;
    if (s.takependingline(pending)) {
        // The line that ended the search; an empty one at the end of input is no command.
        haspending = !pending.empty() || !stdin_eof();
    } else if (s.searchmode == SearchInfinite || s.searchmode == SearchPonder) {
        haspending = waitforend(s.searchmode == SearchPonder, pending);
    }
    s.searchmode = SearchNormal;
    logwith([&](std::ostream& log) {
        log << "out of compute, bestmove " << printmove(s.bestmove) << " ponder " << printmove(s.pondermove)
            << "\n";
    });

    tMove best = s.bestmove;
    tMove reply = s.pondermove;
    if (best == NullMove) {
        best = firstlegalmove();
        reply = NullMove;
    }
    // The expected reply is named only when it is legal after the best move.
    if (!legalreply(best, reply)) reply = NullMove;
    std::cout << std::flush;
    std::cout << "\nbestmove " << (best == NullMove ? std::string("0000") : printmove(best));
    if (useponder && reply != NullMove) std::cout << " ponder " << printmove(reply);
    std::cout << "\n" << std::flush;
    logonly(flushed);

    // "stop" and "ponderhit" have done their work; any other line is the loop's next command.
    striptrailing(pending);
    if (haspending && (findsubstr("quit", pending, pos) ||
                       (!findsubstr("stop", pending, pos) && !findsubstr("ponderhit", pending, pos)))) {
        ucipending = pending;
        ucihaspending = true;
    }
}
