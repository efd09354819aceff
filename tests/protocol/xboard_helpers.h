// Helpers of the xboard sessions: the engine started in xboard mode, the think blocks of its log, and a
// game record of our own that checks every move the engine plays against the position.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board/legal.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "protocol/enginelog.h"
#include "protocol/session.h"
#include "protocol/timing.h"

namespace xb {

// Timeouts stay generous: the sessions also run on the sanitizer build, many at once.
constexpr int Wait = 30000;
// A thinking line: depth, score, centiseconds, nodes, then the line of moves.
inline const std::string ThinkingLine = R"(^(\d+) -?\d+  (\d+) \d+ )";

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
    // The engine's position as "fenstr" writes it: the line just before the pong that follows it.
    std::string fen(cSession::Where where = cSession::Where::current()) {
        const std::string n = std::to_string(++pings_);
        const std::size_t at = mark();
        s.send("fenstr");
        s.send("ping " + n);
        s.expect("^pong " + n + "$", Wait, where);
        std::string text = since(at);
        text.erase(text.rfind("\npong " + n));
        return text.substr(text.rfind('\n') + 1);
    }
    // The move of the next "move" line.
    std::string move(int timeout = Wait, cSession::Where where = cSession::Where::current()) {
        const std::string line = s.expect("^move ", timeout, where);
        return line.size() > 5 ? line.substr(5) : "";
    }

    std::string log() const { return enginelog(s); }
    std::vector<sThink> thinks() const { return thinkblocks(log()); }

  private:
    int pings_ = 0;
};

// Our own record of the game: moves are matched against the generated legal moves, as the engine does.
class cGame {
  public:
    explicit cGame(const std::string& fen = startfen) { EXPECT_TRUE(p_->set(fen)); }

    std::vector<std::string> legal() {
        std::vector<std::string> moves;
        p_->board.ply = 0;
        for (tMove m : legalmoves(p_->board, p_->material, p_->history, p_->list))
            moves.push_back(printmove(m));
        return moves;
    }
    // Plays the move named exactly by its coordinate text; false when it is not legal here.
    bool play(const std::string& text) {
        p_->board.ply = 0;
        gen_all_moves(p_->board, p_->material, p_->list, NullMove);
        const unsigned n = p_->list.movecount[0];
        for (unsigned i = 0; i < n; ++i) {
            const tMove m = p_->list.moves[0][i];
            if (printmove(m) == text) return makelegalmove(p_->board, p_->material, p_->history, m);
        }
        return false;
    }
    std::string fen() const { return p_->fen(); }

  private:
    std::unique_ptr<sPosition> p_ = std::make_unique<sPosition>();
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
