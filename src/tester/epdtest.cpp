// The EPD suite: every position searched with the time per move, our move compared as SAN text with
// the listed best ("bm") or avoided ("am") moves.
#include <iostream>
#include <sstream>

#include "board/log.h"
#include "board/notation.h"
#include "board/strutil.h"
#include "search/searchmode.h"
#include "tester/tester.h"

namespace {
// Lines this short cannot hold a position with an operation.
constexpr std::size_t ShortLine = 28;

// Compares by exact string equality, so a listed move matches only when our SAN text has the very
// same characters.
bool listed(const std::vector<std::string>& moves, const std::string& san) {
    for (const auto& m : moves)
        if (m == san) return true;
    return false;
}

// Positions are numbered from 0, as in the progress lines. A failed position shows its operation,
// the listed moves, and our SAN with the move as printmove writes it. Every entry ends with the
// position text.
std::string listing(const std::vector<sEpdline>& suite, const sTestResults& results) {
    std::ostringstream out;
    for (std::size_t i = 0; i < suite.size(); ++i) {
        const sEpdline& e = suite[i];
        out << "\nPosition " << i << " ";
        if (results.passed[i]) {
            out << " PASS ";
        } else {
            out << " FAIL ";
            if (e.epdop == EpdBest) out << " bm ";
            if (e.epdop == EpdAvoid) out << " am ";
            for (const auto& m : e.epdmoves)
                out << m << " ";
            out << " ourmove " << results.oursan[i] << " (" << printmove(results.ourmove[i]) << ") ";
        }
        out << e.epd << " ";
    }
    return out.str();
}
} // namespace

// Tokens before the first "bm" or "am" are joined back into the position text, each followed by a
// space. For "a b bm Nf3 Qd4; id x" the text is "a b " and the moves are Nf3 and Qd4. Without
// either operation, epdop stays 0 and the whole line becomes the position text.
sEpdline parseepdline(const std::string& line) {
    std::vector<std::string> tokens;
    stringsplitter(line, ' ', tokens);
    sEpdline record;
    std::size_t i = 0;
    for (; i < tokens.size(); ++i) {
        if (tokens[i] == "bm")
            record.epdop = EpdBest;
        else if (tokens[i] == "am")
            record.epdop = EpdAvoid;
        // The operation token is not appended to the position text, and the move loop below starts
        // past it, so it is never taken as a move.
        if (record.epdop != 0) break;
        record.epd += tokens[i] + ' ';
    }
    if (record.epdop == 0) {
        std::cout << "\n bestmove not found -> " << line;
        return record;
    }
    // The moves run up to the first token with a ';', whose last character is dropped; without such a
    // token they run to the end of the line.
    for (++i; i < tokens.size(); ++i) {
        std::string move = tokens[i];
        const bool last = move.find(';') != std::string::npos;
        // Drops the final character, so "Qd4;" becomes "Qd4".
        if (last) move.pop_back();
        record.epdmoves.push_back(move);
        if (last) break;
    }
    return record;
}

// Reads the suite and checks that a result may be written before any search. Each position is then
// searched with setlimit(false), and only after that is the result file opened. Returns 0 only
// when that file was opened and closeoutput reports success.
int cTester::epdtest() {
    std::cout << "\n called epdtest";
    logonly("EPD TESTING ACTIVE\n");
    if (!openinput()) return 1;
    // Refused before the searches, not after them.
    if (!outputallowed()) return 1;

    std::vector<std::string> lines;
    std::string line;
    while (nextline(line)) {
        // Lines of ShortLine characters or fewer are reported and left out, so positions are
        // numbered over the kept lines only.
        if (line.size() > ShortLine)
            lines.push_back(line);
        else
            std::cout << "\n bad position ? <" << line << ">";
    }
    inputstream.close();
    // A result file that cannot be written fails the run now, not after the whole suite was searched.
    if (!outputwritable()) return 1;

    std::vector<sEpdline> suite;
    for (const auto& l : lines)
        suite.push_back(parseepdline(l));
    logonly("EPD file read in : <", inputfile, ">\n");
    std::cout << "***************EPD LOADED************"
              << "\n " << suite.size() << " test positions in total ";
    logonly("testing ", suite.size(), " test positions in total ");

    searcher.searchmode = SearchNormal;
    sTestResults results;
    results.solved = 0;
    results.unsolved = 0;
    for (std::size_t i = 0; i < suite.size(); ++i) {
        const sEpdline& e = suite[i];
        setlimit(false);
        // A line without an operation is still set up and searched, but it cannot be solved, since
        // neither comparison below applies to it.
        const bool valid = setposition(e.epd);
        std::cout << "\n" << outputfile << " position " << i << "\nfen: " << e.epd;
        // A rejected position is not searched: it would be the previous one.
        tMove move = NullMove;
        std::string san = " error san";
        if (valid) {
            searcher.compute();
            searcher.clock.print_time_elapsed();
            move = searcher.bestmove;
            if (move != NullMove) san = movetosan(move, searcher.board, searcher.material, searcher.history);
        }
        bool solved = false;
        if (valid && e.epdop == EpdBest) solved = listed(e.epdmoves, san);
        if (valid && e.epdop == EpdAvoid) solved = !listed(e.epdmoves, san);

        logonly(" ", outputfile, " position ", i);
        if (solved) {
            std::cout << "\n SOLVED :)";
            logonly(" SOLVED :) \n");
            results.solved += 1;
        } else {
            std::cout << "\n NOT SOLVED :(";
            logonly(" NOT SOLVED :( \n");
            results.unsolved += 1;
        }
        results.passed.push_back(solved);
        results.oursan.push_back(san);
        results.ourmove.push_back(move);

        // One entry is pushed per position, so the size of passed is the number tested so far.
        const std::size_t tested = results.passed.size();
        const double p = percent(results.solved, static_cast<double>(tested));
        std::cout << "\n\n So Far: " << results.solved << " solved from " << tested << " " << p << "%";
        logonly("So Far: ", results.solved, " solved from ", tested, " ", p, "%\n", flushed);
    }

    logonly("EPD testing over, writing result file ");
    const bool opened = openoutput();
    if (opened) outputstream << "EPD file : <" << inputfile << ">\n";

    std::ostringstream total;
    // suite.size() equals solved plus unsolved here, since each position adds to exactly one of
    // them.
    total << "\n Total " << results.solved << " solved from " << results.solved + results.unsolved << " "
          << percent(results.solved, static_cast<double>(suite.size())) << "%";
    const std::string list = listing(suite, results);
    std::cout << list << total.str();

    bool written = false;
    if (opened) {
        // The EXCEL LIST repeats the results as one PASS or FAIL line per position, in suite
        // order.
        outputstream << list << total.str() << "\n EXCEL LIST : \n";
        for (bool passed : results.passed)
            outputstream << (passed ? "PASS\n" : "FAIL\n");
        written = closeoutput();
    }

    logonly("\n\n-----------------> EPD Test Complete <-------------------", flushed);
    std::cout << std::endl;
    return written ? 0 : 1;
}
