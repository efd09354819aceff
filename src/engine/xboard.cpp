// The xboard protocol loop: features, the command table, time controls and positions.
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "board/fen.h"
#include "board/strutil.h"
#include "engine/engine.h"
#include "platform/buildvariant.h"
#include "platform/console.h"
#include "platform/stdinput.h"

namespace {
// The largest clock value, in milliseconds, that clampms returns.
constexpr std::int64_t MaxClockMs = 0x7FFFFFFF;

// Protocol numbers are read in 64 bits and kept in the clock's range; negative times count as 0.
unsigned clampms(std::int64_t value, std::int64_t factor) {
    if (value <= 0) return 0;
    // The bound is tested by division, so value * factor never overflows; with factor 60000, any
    // value above 35791 gives the cap.
    if (value > MaxClockMs / factor) return static_cast<unsigned>(MaxClockMs);
    return static_cast<unsigned>(value * factor);
}

// The number of a "ping" as read in 64 bits; text that holds no readable number is echoed as it stands.
std::string pingreply(const std::string& rest) {
    const std::size_t start = rest.find_first_not_of(" \t");
    // A ping with nothing after it is answered with a bare "pong".
    if (start == std::string::npos) return "";
    // A leading '+' is stepped over, since from_chars does not accept one; a '-' right after it
    // sends the text back as it stands.
    const std::size_t i = rest[start] == '+' ? start + 1 : start;
    std::int64_t value = 0;
    const char* first = rest.data() + i;
    const auto [end, error] = std::from_chars(first, rest.data() + rest.size(), value);
    // Only the leading number counts: "17 x" answers 17, while "abc" cannot be read and is echoed.
    if (error != std::errc() || end == first || (i > start && *first == '-')) return rest.substr(start);
    return std::to_string(value);
}
} // namespace

void cEngine::sayfeatures() {
    // Sent at start and again on each protover; done=1 closes the list for the GUI.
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
    // Starts in force mode with no engine side, pondering and analysis off, and the searcher set
    // to xboard output.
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
    // A colon, as in "40 5:30 0", becomes a blank, so minutes and seconds are read as separate
    // words.
    const auto colon = rest.find(':');
    const bool withseconds = colon != std::string::npos;
    if (withseconds) rest[colon] = ' ';
    std::istringstream in(rest);
    int order[4] = {0, 1, 2, 3};
    // Without a colon only three words are read, and the third goes to the increment slot: "40 5
    // 2" gives 40 moves, 5 minutes, 0 seconds and an increment of 2 seconds.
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
    // The number of moves is held to 0..100000, a negative one counting as 0.
    const unsigned moves =
        values[0] < 0 ? 0 : static_cast<unsigned>(std::min<std::int64_t>(values[0], 100000));
    const std::int64_t minutes = clampms(values[1], 60000), seconds = clampms(values[2], 1000);
    // Worked: "40 5:30 0" gives 300000 + 30000 = 330000 ms of base time, 40 moves and no
    // increment.
    const unsigned base = static_cast<unsigned>(std::min<std::int64_t>(minutes + seconds, MaxClockMs));
    const unsigned inc = clampms(values[3], 1000);
    // The latest time-control command decides: a level ends a fixed time per move and a depth cap.
    searcher.clock.setcontrollimit(moves, base, inc);
    levelmoves = static_cast<int>(moves);
    // sdcap -1 means no depth cap; gameclock true makes a later sd cap hold beside the clock in
    // setupxboardclock instead of ending the search alone.
    sdcap = -1;
    gameclock = true;
}

// Clears the time control of both sides together with the values kept beside the clock.
void cEngine::resetxboardclock() {
    searcher.clock.resetlimits();
    sdcap = -1;
    gameclock = false;
    // -1 means the GUI has reported no time yet, so setupxboardclock leaves both clock times
    // alone.
    owntime = opptime = -1;
}

void cEngine::xboardquit() {
    // Frees the hash tables and flushes output before ending the process; this never returns.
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
        // The engine searches only when it has the move or is analysing, and not once checkresult
        // has found the game over.
        if (static_cast<int>(sidetomove()) == enginecolour || analyzemode) {
            if (!checkresult()) {
                xboard_think();
                // Pondering starts only when no command cut the search short, so a waiting command
                // is handled first.
                if (useponder && !analyzemode && !searcher.commandpending) xboard_ponder();
            }
        }
        // A line read during the search takes the place of a fresh read.
        if (searcher.takependingline(command)) {
            // The search stopped at the end of input: in analysis mode the next pass would search
            // again without ever reading, so end here as on "quit".
            if (command.empty() && stdin_eof()) xboardquit();
            std::cout << "******* handling interrupt command <" << command << ">\n";
        } else {
            // End of input ends the process as "quit" does.
            if (!stdin_readline(line, 65534)) xboardquit();
            // An empty line reaches no handler; the next pass may search again.
            if (line.empty()) continue;
            command = line;
        }
        striptrailing(command);
        handlexboard(command);
    }
}

namespace {
using C = const std::string&;
} // namespace

// Tested in this order; words with a trailing blank take a value after it.
const cEngine::sXboardWord cEngine::xboardwords[] = {
        {"xboard", [](cEngine&, C, std::size_t) {}},
        {"accepted ", [](cEngine&, C, std::size_t) {}},
        {"rejected ", [](cEngine&, C, std::size_t) {}},
        {"analyze",
         [](cEngine& e, C, std::size_t) {
             // An analysis search runs until a command stops it, and process_xboard starts a new
             // one on every pass while analyzemode holds.
             e.analyzemode = true;
             e.searcher.searchmode = SearchInfinite;
         }},
        {"exit",
         [](cEngine& e, C, std::size_t) {
             e.analyzemode = false;
             e.searcher.searchmode = SearchNormal;
         }},
        {"protover", [](cEngine& e, C, std::size_t) { e.sayfeatures(); }},
        {"new",
         [](cEngine& e, C, std::size_t) {
             // A new game gives the engine black, so it waits for white's first move; the start
             // position is set and the clock and depth cap are cleared.
             e.enginecolour = cB;
             e.setposition(startfen);
             e.resetxboardclock();
         }},
        {"hard", [](cEngine& e, C, std::size_t) { e.useponder = true; }},
        {"easy", [](cEngine& e, C, std::size_t) { e.useponder = false; }},
        {"quit", [](cEngine& e, C, std::size_t) { e.xboardquit(); }},
        {"random", [](cEngine&, C, std::size_t) {}},
        {"force", [](cEngine& e, C, std::size_t) { e.enginecolour = NoSide; }},
        {"go", [](cEngine& e, C, std::size_t) { e.enginecolour = static_cast<int>(e.sidetomove()); }},
        {"playother",
         [](cEngine& e, C, std::size_t) { e.enginecolour = static_cast<int>(e.sidetomove() ^ 1); }},
        {"white", [](cEngine&, C, std::size_t) {}},
        {"black", [](cEngine&, C, std::size_t) {}},
        {"level ", [](cEngine& e, C command, std::size_t at) { e.xboardlevel(command, static_cast<int>(at) + 6); }},
        {"undo", [](cEngine& e, C, std::size_t) { e.takeback(1); }},
        {"remove", [](cEngine& e, C, std::size_t) { e.takeback(2); }},
        {"sd ",
         [](cEngine& e, C command, std::size_t at) {
             // at + 3 skips "sd "; a negative depth or one above 48 gives 48.
             const std::int64_t n = strtoint64(command, at + 3);
             cClock& clock = e.searcher.clock;
             clock.setdepthlimit(n < 0 || n > 48 ? 48 : static_cast<unsigned>(n), true);
             // Kept so that setupxboardclock sets the cap again before each search.
             e.sdcap = static_cast<int>(clock.depth);
         }},
        {"st ",
         [](cEngine& e, C command, std::size_t at) {
             // A fixed time per move ends a level: no moves to a control, no base time, no increment.
             e.searcher.clock.settimelimit(clampms(strtoint64(command, at + 3), 1000));
             // levelmoves 0 and sdcap -1 drop what a level or sd set before.
             e.levelmoves = 0;
             e.sdcap = -1;
             e.gameclock = true;
         }},
        {"time ",
         [](cEngine& e, C command, std::size_t at) {
             if (EchoesClockCommands) std::cout << "***************time recog (" << command << ")\n";
             // The GUI's number is scaled by 10: "time 6000" becomes 60000.
             const unsigned t = clampms(strtoint64(command, at + 5), 10);
             // With no engine side set, as in force mode, this time goes to black and otim's goes
             // to white.
             e.searcher.clock.setclocklimit(t, e.enginecolour == cW ? cW : cB);
             e.owntime = t;
             e.gameclock = true;
         }},
        {"otim ",
         [](cEngine& e, C command, std::size_t at) {
             if (EchoesClockCommands) std::cout << "*******************otim recog (" << command << ")\n";
             const unsigned t = clampms(strtoint64(command, at + 5), 10);
             e.searcher.clock.setmovetime(t, e.enginecolour == cW ? cB : cW);
             e.opptime = t;
             e.gameclock = true;
         }},
        {"ping ",
         [](cEngine&, C command, std::size_t at) {
             // at + 5 skips "ping "; the same text is returned so the GUI can match the reply.
             std::cout << "pong " << pingreply(command.substr(at + 5)) << "\n";
         }},
        {"usermove ",
         [](cEngine& e, C command, std::size_t at) {
             // at + 9 skips "usermove "; a refused move plays nothing and is reported to the GUI
             // as illegal.
             const std::string move = command.substr(at + 9);
             if (!e.parse_move(move)) {
                 std::cout << "\n not understood move " << move << "\n";
                 std::cout << "Illegal move: " << move << "\n";
             }
         }},
        {"print",
         [](cEngine& e, C, std::size_t) {
             e.searcher.board.printboard();
             e.searcher.material.printmaterial();
             std::cout << "\n";
         }},
        {"setboard ",
         [](cEngine& e, C command, std::size_t) {
             // The FEN is the text after the nine characters of "setboard "; a refused one keeps
             // the old position and the user is told.
             const std::string fen = command.size() > 9 ? command.substr(9) : "";
             if (!e.setposition(fen))
                 std::cout << "\ntellusererror Illegal position\n";
         }},
        {"clearhash", [](cEngine& e, C, std::size_t) { e.searcher.hashtable.reset_tables(); }},
        {"perftfile",
         [](cEngine& e, C, std::size_t) {
             e.searcher.history.clearhistory();
             e.resetxboardclock();
             // xboard_think sees this mode on its next call and runs the suite aside in place of a
             // game search.
             e.searcher.searchmode = SearchPerftFile;
         }},
        {"eval",
         [](cEngine& e, C, std::size_t) {
             cSearcher& s = e.searcher;
             const int score = s.evaluator.eval(s.board, s.material, s.pawntable);
             // Normalised is score * 100 / 256 in integers, cut toward zero: 512 prints 200 and
             // -300 prints -117.
             std::cout << "\n eval score: " << score << "\n normalised : " << score * 100 / 256 << "\n";
         }},
        {"fenstr",
         [](cEngine& e, C, std::size_t) {
             // The line is ended, so that the answer to the next command starts a line of its own.
             std::cout << "\n" << fenfromboard(e.searcher.board, e.searcher.material) << "\n";
         }},
};

bool cEngine::handlexboard(const std::string& command) {
    // Words are tried in table order and the first found wins; a command matching none returns
    // false and is dropped by the loop.
    for (const sXboardWord& w : xboardwords) {
        int pos = -1;
        if (findsubstr(w.word, command, pos)) {
            // pos, where the word was found, is what lets each handler read the value just after
            // its word.
            w.handle(*this, command, static_cast<std::size_t>(pos));
            return true;
        }
    }
    return false;
}
