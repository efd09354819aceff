// The input poll of a running search: a waiting line stops the search, except a ponder hit, which
// turns a ponder search into a timed one.
#include <cstring>
#include <string>

#include "board/log.h"
#include "board/strutil.h"
#include "platform/stdinput.h"
#include "search/searcher.h"

int cSearcher::checkinput() {
    if (bioskey() == 0) return 0;
    if (noinput) return 0;
    // After a stop the search only unwinds; a second read would swallow the GUI's next line.
    if (stopsearch == 1) return 1;

    // The whole line is taken with its line end, so nothing of it is left to look like a second line.
    std::string line;
    stdin_readline(line, MaxInputLine);
    std::memcpy(inputline, line.data(), line.size());
    inputline[line.size()] = '\0';
    inputlength = line.size();
    commandpending = true;
    logonly("search interrupted with ", line, "\n");

    int index = 0;
    // UCI asks for readiness while searching: answer at once and search on.
    if (ucimode && findsubstr("isready", line, index)) {
        commandpending = false;
        report << "readyok\n" << std::flush;
        return 0;
    }
    if (findsubstr("ponderhit", line, index)) {
        searchmode = SearchNormal;
        // The budget belongs to the side that moves at the root, not to the side at the polling node.
        starttimer(rootside, SearchNormal, true);
        return 0;
    }
    return 1;
}

bool cSearcher::takependingline(std::string& line) {
    if (!commandpending) return false;
    commandpending = false;
    // Whole, NUL bytes included, so that the loop answers the line as it would have read it itself.
    line.assign(inputline, inputlength);
    const std::size_t end = line.find('\n');
    if (end != std::string::npos) line.erase(end);
    return true;
}
