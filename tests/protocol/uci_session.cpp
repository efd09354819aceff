/*
 * Splits the output of a UCI session into replies. A mark records where unread output starts; sync
 * and bestmove each return the text from the mark up to an end line, readyok or a bestmove line,
 * then move the mark past that line. The constructor places the mark after the handshake. Any
 * reply read some other way must be followed by a sync so the next reply starts clean.
 */
#include "protocol/uci_session.h"

#include <sstream>

namespace {
// Where the first line at or after `from` (a line start) that begins with `prefix` starts.
std::size_t findline(const std::string& out, const std::string& prefix, std::size_t from) {
    // A prefix only matches at a line start, so from must point at one; each step moves past the
    // next newline.
    for (std::size_t p = from; p < out.size();) {
        if (out.compare(p, prefix.size(), prefix) == 0) return p;
        p = out.find('\n', p);
        if (p == std::string::npos) break;
        ++p;
    }
    return std::string::npos;
}
} // namespace

cUci::cUci(const std::string& ini) {
    if (!ini.empty()) s.writefile("kestrum.ini", ini);
    if (!s.start()) return;
    s.send("uci");
    s.expect("^uciok$");
    // The rest of the "uci" line, normally empty, is answered as an unknown command.
    s.expect("^unknown command $");
    const std::size_t at = findline(s.output(), "unknown command \n", 0);
    // 17 is the length of "unknown command \n", so the mark lands just after that line; if the
    // line is not found, all output so far is skipped.
    mark_ = at == std::string::npos ? s.output().size() : at + 17;
}

std::string cUci::sync(int timeout_ms) {
    s.send("isready");
    if (s.expect("^readyok$", timeout_ms).empty()) return "";
    const std::string& out = s.output();
    const std::size_t at = findline(out, "readyok\n", mark_);
    if (at == std::string::npos) return "";
    std::string text = out.substr(mark_, at - mark_);
    // 8 skips "readyok\n".
    mark_ = at + 8;
    return text;
}

std::string cUci::bestmove(int timeout_ms) {
    if (s.expect("^bestmove ", timeout_ms).empty()) return "";
    const std::string& out = s.output();
    const std::size_t at = findline(out, "bestmove ", mark_);
    // A bestmove line whose newline has not arrived yet counts as not found, and the mark stays
    // put.
    const std::size_t end = at == std::string::npos ? at : out.find('\n', at);
    if (end == std::string::npos) return "";
    std::string text = out.substr(mark_, end - mark_);
    mark_ = end + 1;
    return text;
}

std::string cUci::go(const std::string& line, int timeout_ms) {
    s.send(line);
    return bestmove(timeout_ms);
}

std::string cUci::key() {
    s.send("print");
    const std::string line = s.expect("^ key [0-9]+$");
    // Takes up the rest of the print output, so the next sync returns only newer text.
    sync();
    return line;
}

std::vector<std::string> matching(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, re)) lines.push_back(line);
    return lines;
}
