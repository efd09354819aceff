#include "protocol/protocolwords.h"

#include <regex>
#include <sstream>

namespace {
// The replies of both protocols and the results.
const char* const Words[] = {"id name ", "id author ",   "option name ", "uciok",         "readyok",
                             "info ",    "bestmove ",    "feature ",     "pong ",         "pondermove",
                             "move ",    "Illegal move", "Error",        "tellusererror", "1-0 {",
                             "0-1 {",    "1/2-1/2 {"};

// Lines that repeat a line or a word the GUI sent.
const std::regex Echo(R"(^(unknown command |Illegal move: | not understood move | error move not legal |)"
                      R"(\*+ ?(handling interrupt command <|time recog \(|otim recog \()))");
// The answer to an unknown first word, with what follows it on its line.
const std::regex FirstWord(R"(^unknown command <\S*> use 'uci' or 'xboard' or 'quit'(.*)$)");

bool endswith(const std::string& text, std::size_t at, const char* tail) {
    const std::string t(tail);
    return at >= t.size() && text.compare(at - t.size(), t.size(), t) == 0;
}

// "move" is a word of the protocol only before a move ("side not to move is in check" is prose), and
// the tail of "bestmove" and "pondermove" is no word of its own.
bool movereply(const std::string& line, std::size_t at) {
    static const std::regex coordinates("^move [a-h][1-8][a-h][1-8]");
    return !endswith(line, at, "best") && !endswith(line, at, "ponder") &&
           std::regex_search(line.substr(at, 9), coordinates);
}

bool glued(const std::string& line) {
    std::smatch m;
    if (std::regex_match(line, m, FirstWord)) return m[1].length() > 0;
    if (std::regex_search(line, Echo)) return false;
    for (const std::string word : Words)
        for (std::size_t at = line.find(word, 1); at != std::string::npos; at = line.find(word, at + 1))
            if (word != "move " || movereply(line, at)) return true;
    return false;
}
} // namespace

std::string gluedprotocolword(const std::string& output) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (glued(line)) return line;
    }
    return "";
}
