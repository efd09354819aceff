/*
 * Reads the log that the engine writes into a session's working directory, named after the build
 * date, and parses each think block in it into an sThink. Each block is paired with the first
 * allocation lines found after it.
 */
#include "protocol/enginelog.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/buildstamp.h"

std::string enginelog(const cSession& s) {
    // When there is no log, the stream opens nothing, so no characters reach text and the result
    // is the empty string.
    std::ifstream in(s.path(std::string(builddate()) + ".log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<sThink> thinkblocks(const std::string& text) {
    std::vector<sThink> found;
    static const std::regex block(R"(Kestrum entering think \nmovestogo (\d+)\(w\) (\d+)\(b\)\ndepth (\d+)\n)"
                                  R"(wtime (\d+)\nbtime (\d+)\nmovetime (\d+)\n)");
    static const std::regex alloc(R"((allocating [^\n]*)\nallocated (\d+)ms for the move)");
    for (std::sregex_iterator it(text.begin(), text.end(), block), end; it != end; ++it) {
        const std::smatch& m = *it;
        sThink t;
        t.togow = std::stoul(m[1]), t.togob = std::stoul(m[2]), t.depth = std::stoul(m[3]);
        t.wtime = std::stol(m[4]), t.btime = std::stol(m[5]), t.movetime = std::stol(m[6]);
        std::smatch a;
        const auto after = text.begin() + m.position(0) + m.length(0);
        // The search runs from the end of this block to the end of the text; when no allocation
        // lines follow, rule stays empty and alloc keeps -1.
        if (std::regex_search(after, text.end(), a, alloc)) t.rule = a[1], t.alloc = std::stol(a[2]);
        found.push_back(t);
    }
    return found;
}
