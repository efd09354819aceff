// Helpers of the xboard sessions: the engine started in xboard mode, the think blocks of its log, and a
// game record of our own that checks every move the engine plays against the position.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "platform/buildstamp.h"
#include "protocol/session.h"

namespace xb {

// Timeouts stay generous: the sessions also run on the sanitizer build, many at once.
constexpr int Wait = 30000;
// A thinking line: depth, score, centiseconds, nodes, then the line of moves.
inline const std::string ThinkingLine = R"(^(\d+) -?\d+  (\d+) \d+ )";

inline long ms_since(std::chrono::steady_clock::time_point t) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

// One "Kestrum entering think" block of the log and the budget that search allocated.
struct sThink {
    unsigned togow = 0, togob = 0, depth = 0;
    long wtime = 0, btime = 0, movetime = 0, alloc = -1;
    std::string rule; // the allocation rule's log line
};

// The engine after "xboard", in a fresh directory holding the given initialisation file.
class cXboard {
  public:
    cSession s;

    explicit cXboard(const std::string& ini = "tablehash 16\n", const std::vector<std::string>& files = {}) {
        s.writefile("kestrum.ini", ini);
        for (std::size_t i = 0; i + 1 < files.size(); i += 2)
            s.writefile(files[i], files[i + 1]);
        s.start();
        s.send("xboard");
        s.expect("^feature done=1$", Wait);
    }

    void send(const std::string& line) { s.send(line); }
    std::string expect(const std::string& pattern, int timeout = Wait,
                       cSession::Where where = cSession::Where::current()) {
        return s.expect(pattern, timeout, where);
    }
    // Where the output stands now, and everything written after that mark.
    std::size_t mark() const { return s.output().size(); }
    std::string since(std::size_t at) const { return s.output().substr(at); }

    // A ping answered: every line sent before it has been handled.
    void sync(int timeout = Wait, cSession::Where where = cSession::Where::current()) {
        const std::string n = std::to_string(++pings_);
        s.send("ping " + n);
        s.expect("^pong " + n + "$", timeout, where);
    }
    // The engine's position as "fenstr" writes it (the FEN has no line end, so the pong follows it).
    std::string fen(cSession::Where where = cSession::Where::current()) {
        const std::string n = std::to_string(++pings_);
        s.send("fenstr");
        s.send("ping " + n);
        std::string line = s.expect("pong " + n + "$", Wait, where);
        return line.substr(0, line.size() - std::string("pong " + n).size());
    }
    // The move of the next "move" line.
    std::string move(int timeout = Wait, cSession::Where where = cSession::Where::current()) {
        const std::string line = s.expect("^move ", timeout, where);
        return line.size() > 5 ? line.substr(5) : "";
    }

    std::string log() const {
        std::ifstream in(s.path(std::string(builddate()) + ".log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<sThink> thinks() const {
        std::vector<sThink> found;
        const std::string text = log();
        static const std::regex block(
            R"(Kestrum entering think \nmovestogo (\d+)\(w\) (\d+)\(b\)\ndepth (\d+)\n)"
            R"(wtime (\d+)\nbtime (\d+)\nmovetime (\d+)\n)");
        static const std::regex alloc(R"((allocating [^\n]*)\nallocated (\d+)ms for the move)");
        for (std::sregex_iterator it(text.begin(), text.end(), block), end; it != end; ++it) {
            const std::smatch& m = *it;
            sThink t;
            t.togow = std::stoul(m[1]), t.togob = std::stoul(m[2]), t.depth = std::stoul(m[3]);
            t.wtime = std::stol(m[4]), t.btime = std::stol(m[5]), t.movetime = std::stol(m[6]);
            std::smatch a;
            const auto after = text.begin() + m.position(0) + m.length(0);
            if (std::regex_search(after, text.end(), a, alloc)) t.rule = a[1], t.alloc = std::stol(a[2]);
            found.push_back(t);
        }
        return found;
    }

  private:
    int pings_ = 0;
};

// Our own record of the game: moves are matched against the generated legal moves, as the engine does.
class cGame {
  public:
    cBoard board;
    cMaterial material;
    cHistory history;

    explicit cGame(const std::string& fen = startfen) {
        EXPECT_TRUE(setepdposition(fen, board, material, history));
    }

    std::vector<std::string> legal() {
        std::vector<std::string> moves;
        board.ply = 0;
        gen_all_moves(board, material, *list_, NullMove);
        for (unsigned i = 0; i < list_->movecount[0]; ++i) {
            tMove m = list_->moves[0][i];
            if (!makemove(board, material, history, m)) moves.push_back(printmove(m));
            takemove(board, material, history);
        }
        return moves;
    }
    // Plays the move named exactly by its coordinate text; false when it is not legal here.
    bool play(const std::string& text) {
        board.ply = 0;
        gen_all_moves(board, material, *list_, NullMove);
        for (unsigned i = 0; i < list_->movecount[0]; ++i) {
            tMove m = list_->moves[0][i];
            if (printmove(m) != text) continue;
            if (!makemove(board, material, history, m)) return true;
            takemove(board, material, history);
            return false;
        }
        return false;
    }
    std::string fen() const { return fenfromboard(board, material); }

  private:
    std::unique_ptr<cMovelist> list_ = std::make_unique<cMovelist>();
};

// The first four fields of a FEN: the position without the move counters.
inline std::string placement(const std::string& fen) {
    std::istringstream in(fen);
    std::string a, b, c, d;
    in >> a >> b >> c >> d;
    return a + " " + b + " " + c + " " + d;
}

// The first phrase in the output that xboard takes for a failed engine start ("" for none), compared
// without case, since an engine line that holds one gets the engine dropped.
inline std::string startfailure(const std::string& output) {
    std::string lower = output;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* phrase : {"not found", "no such file", "permission denied", "can't alloc",
                               "unknown host", "no remote directory"})
        if (lower.find(phrase) != std::string::npos) return phrase;
    return "";
}

inline int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace xb
