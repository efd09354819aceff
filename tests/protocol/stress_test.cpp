// Hostile sessions from a fixed-seed generator, against the built program: broken FENs, malformed
// moves, extreme clock values, commands during searches and the end of input at any point, in both
// protocols. Every session must end with an answer to its last ping or isready, or with a clean exit,
// and every move the engine plays must be legal on our own copy of the game, kept with the project's
// move generator. No protocol word may follow other text on its line, where a GUI would miss it. Now
// and then a session starts with a table it cannot have, whose report comes before the first reply.
// The sessions are spread over a few shards that the test runner can run at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>

#include "board/strutil.h"
#include "capture.h"
#include "platform/buildvariant.h"
#include "protocol/protocolwords.h"
#include "protocol/xboard_helpers.h"

namespace {
using namespace xb;

constexpr unsigned Shards = 8;
constexpr unsigned SessionsPerShard = 32; // half xboard, half UCI
constexpr unsigned Seed = 20240615;
// A move or an answer normally comes within milliseconds, but the first two iterations of a search
// always finish, and in a position full of captures they can take seconds on the sanitizer build; an
// end of input may find several such searches queued before the program can exit.
constexpr int Reply = 30000;
constexpr int ExitMs = 60000;

// Every fifth session asks for the largest table in an address space too small for it, where the
// platform lets a test hold the program to one; the others run on the built-in defaults, with no
// initialisation file. Taken from the seed, so that the draws of every session stay the same.
void setupstart(cSession& s, unsigned seed) {
    if (seed % 5 != 0 || !MemoryCanBeLimited || !IniHasTableSize) return;
    s.writefile("kestrum.ini", "tablehash 1024\n");
    s.limitmemory(400000000);
}

// Draws from a Mersenne twister with a fixed seed, mapped the same way on every platform.
class cDraw {
  public:
    explicit cDraw(unsigned seed) : g_(seed) {}
    unsigned below(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(g_() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }
    template <typename T> const T& pick(const std::vector<T>& from) {
        return from[below(unsigned(from.size()))];
    }

  private:
    std::mt19937 g_;
};

const std::vector<std::string> Positions = {
    startfen,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "4k3/P7/8/8/8/8/7p/4K3 w - - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",    // stalemate
    "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", // mate
    "8/8/8/4k3/8/8/8/4K3 w - - 0 1",
    "4k3/8/8/8/8/8/6p1/4K2R b K - 0 1",
};

// Broken set-up texts: a damaged known position, or one of the classic faults.
std::string brokenfen(cDraw& d) {
    static const std::vector<std::string> classic = {
        "",
        "   ",
        "kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkK w - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/1PN3/1pP1PPP/RNBQ/PPPBBPPP/R3K2R w - - 0 1",
        "QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/4K2k w - - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
        "Pnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "4k3/8/8/8/8/8/4r3/4K3 b - - 0 1",
        "4k3/8/8/8/8/8/8/4K3 x - - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w KQkq- - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w - z9 0 1",
        "4k3/8/8/8/8/8/8/4K3 w - - -5 99999999999999999999",
        "99999999/8/8/8/8/8/8/4K2k w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3",
    };
    if (d.chance(40)) return d.pick(classic);
    static const std::string alphabet = "rnbqkpRNBQKP0123456789/- w";
    std::string fen = d.pick(Positions);
    for (unsigned n = 1 + d.below(3); n > 0 && !fen.empty(); --n) {
        const unsigned at = d.below(unsigned(fen.size()));
        switch (d.below(4)) {
        case 0:
            fen.erase(at, 1);
            break;
        case 1:
            fen.insert(at, 1, alphabet[d.below(unsigned(alphabet.size()))]);
            break;
        case 2:
            fen[at] = alphabet[d.below(unsigned(alphabet.size()))];
            break;
        default:
            fen.resize(at);
            break;
        }
    }
    return fen;
}

// Text that holds no command word of either loop: capitals, digits and signs only.
std::string junk(cDraw& d) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?*#@%&()[]{}<>=+-_/\\|'\"~^$";
    if (d.chance(3)) return std::string(70000, 'X'); // longer than the loops' line buffer
    std::string text;
    for (unsigned n = d.below(30); n > 0; --n)
        text += alphabet[d.below(unsigned(alphabet.size()))];
    return text;
}

// A move text the engine must refuse in any position.
std::string badmove(cDraw& d) {
    static const std::vector<std::string> bad = {"e2",   "e9e4",  "i2i4", "Z2Z4", "0000", "e2e4k", "e7e8x",
                                                 "a1a1", "h8h8q", "e1",   "@@@@", "E2E4", "e2-e4", "    "};
    return d.pick(bad);
}

// Our copy of the game: the engine's position as its commands should leave it.
class cModel {
  public:
    cModel() { EXPECT_TRUE(setup(startfen)); }

    unsigned side() const { return p_->board.side; }
    unsigned played() const { return p_->history.count; }
    std::string fen() const { return p_->fen(); }
    std::vector<tMove> legal() {
        p_->board.ply = 0;
        return legalmoves(p_->board, p_->material, p_->history, p_->list);
    }
    std::vector<std::string> legaltexts() {
        std::vector<std::string> texts;
        for (tMove m : legal())
            texts.push_back(printmove(m));
        return texts;
    }
    // A coordinate move as the engine reads it: four characters of squares and an optional fifth
    // promotion letter; the first legal move in generation order that fits is played.
    bool play(const std::string& text) {
        auto file = [](char c) { return c >= 'a' && c <= 'h'; };
        auto rank = [](char c) { return c >= '1' && c <= '8'; };
        if (text.size() < 4 || !file(text[0]) || !rank(text[1]) || !file(text[2]) || !rank(text[3]))
            return false;
        unsigned prom = 0;
        if (text.size() >= 5) {
            const std::string letters = "nbrq";
            const auto at = letters.find(text[4]);
            if (at == std::string::npos) return false;
            prom = pwN + 2 * unsigned(at) + (side() == cW ? 0 : 1);
        }
        const unsigned from = fr2sq(text[0] - 'a', text[1] - '1'), to = fr2sq(text[2] - 'a', text[3] - '1');
        for (tMove m : legal()) {
            if (FROM(m) != from || TO(m) != to || (prom != 0 && prom != PROMOTED(m))) continue;
            makemove(p_->board, p_->material, p_->history, m);
            p_->board.ply = 0;
            return true;
        }
        return false;
    }
    // The reader's messages about a refused text go nowhere: the engine's own are in its transcript.
    bool setup(const std::string& fen) {
        StdoutCapture quiet;
        return p_->set(fen);
    }
    void undo() {
        takemove(p_->board, p_->material, p_->history);
        p_->board.ply = 0;
    }

  private:
    std::unique_ptr<sPosition> p_ = std::make_unique<sPosition>();
};

// A line end as a GUI may send it.
std::string ending(cDraw& d) { return d.chance(8) ? "\r" : d.chance(5) ? " \t" : ""; }

// ---- xboard ----

// What an xboard line does to the game, as far as our copy is concerned.
enum class Xb { None, New, Force, Go, PlayOther, Analyze, Exit, Usermove, Setboard, Undo, Remove, Quit };
struct sXbLine {
    std::string text;
    Xb kind = Xb::None;
};

class cXbSession {
  public:
    explicit cXbSession(unsigned seed) : d_(seed) { setupstart(s_, seed); }

    void run() {
        ASSERT_TRUE(s_.start());
        if (d_.chance(10)) s_.send("HELLO " + junk(d_));
        s_.send("xboard");
        s_.send("protover 2");
        const unsigned steps = 4 + d_.below(36);
        for (unsigned i = 0; i < steps && s_.ok(); ++i) {
            const sXbLine line = next(false);
            if (line.kind == Xb::Quit) return finishquit(line);
            send(line);
            if (!turns()) return;
        }
        if (!s_.ok()) return;
        const unsigned end = d_.below(100);
        if (end < 20) {
            s_.closeinput();
            return finishexit();
        }
        if (end < 30) return finishquit({"quit", Xb::Quit});
        s_.send("ping 424242");
        s_.expect("pong 424242$", Reply);
        s_.send("quit");
        finishexit();
    }
    const cSession& session() const { return s_; }

  private:
    cDraw d_;
    cSession s_;
    cModel m_;
    int colour_ = NoSide;
    bool analyze_ = false;
    unsigned moves_ = 0;

    sXbLine next(bool duringsearch) {
        const unsigned k = d_.below(100);
        static const std::vector<std::string> clocks = {"level 40 0:02 0",
                                                        "level 0 1 0",
                                                        "level 40 5 0",
                                                        "level 0 99999999 0",
                                                        "level -5 abc 7",
                                                        "level 1 0 0",
                                                        "level 0:30",
                                                        "st 0",
                                                        "st 1",
                                                        "st 99999999999",
                                                        "sd 0",
                                                        "sd 1",
                                                        "sd 2",
                                                        "sd -1",
                                                        "sd 1000",
                                                        "time 0",
                                                        "time -100",
                                                        "time 99999999999",
                                                        "time 300",
                                                        "otim 5",
                                                        "otim -1",
                                                        "otim 99999999999"};
        static const std::vector<std::string> harmless = {
            "post",   "nopost",    "computer",      "random",         "?",          "eval",           "print",
            "fenstr", "clearhash", "accepted ping", "rejected pause", "protover 2", "result 1-0 {W}", "draw",
            "hint",   ".",         "white",         "black",          "xboard",     "hard",           "easy",
            "",       "ping 7"};
        if (k < 30) {
            const std::vector<std::string> moves = m_.legaltexts();
            if (!moves.empty() && d_.chance(80)) return {"usermove " + d_.pick(moves), Xb::Usermove};
            return {"usermove " + badmove(d_), Xb::Usermove};
        }
        if (k < 42) return {d_.pick(clocks), Xb::None};
        if (k < 52) return {d_.pick(harmless), Xb::None};
        if (k < 58) return {junk(d_), Xb::None};
        if (k < 66) {
            const std::string fen = d_.chance(60) ? d_.pick(Positions) : brokenfen(d_);
            return {"setboard " + fen, Xb::Setboard};
        }
        if (k < 72) return {"new", Xb::New};
        if (k < 77) return {"force", Xb::Force};
        if (k < 83) return {"go", Xb::Go};
        if (k < 85) return {"playother", Xb::PlayOther};
        if (k < 88) return {"undo", Xb::Undo};
        if (k < 90) return {"remove", Xb::Remove};
        if (k < 94) return {"analyze", Xb::Analyze};
        if (k < 98) return {"exit", Xb::Exit};
        return duringsearch || d_.chance(50) ? sXbLine{"quit", Xb::Quit} : sXbLine{"?", Xb::None};
    }

    void send(const sXbLine& line) {
        s_.send(line.text + ending(d_));
        apply(line);
    }

    void apply(const sXbLine& line) {
        switch (line.kind) {
        case Xb::New:
            colour_ = cB;
            m_.setup(startfen);
            break;
        case Xb::Force:
            colour_ = NoSide;
            break;
        case Xb::Go:
            colour_ = int(m_.side());
            break;
        case Xb::PlayOther:
            colour_ = int(m_.side() ^ 1);
            break;
        case Xb::Analyze:
            analyze_ = true;
            break;
        case Xb::Exit:
            analyze_ = false;
            break;
        case Xb::Usermove:
        case Xb::Setboard: {
            // As the loop reads them: trailing blanks dropped, the rest after the command word.
            std::string text = line.text;
            striptrailing(text);
            int at;
            if (line.kind == Xb::Usermove && findsubstrend("usermove ", text, at))
                m_.play(text.substr(std::size_t(at)));
            if (line.kind == Xb::Setboard && findsubstr("setboard ", text, at))
                m_.setup(text.size() > 9 ? text.substr(9) : "");
            break;
        }
        case Xb::Undo:
            if (m_.played() >= 1) m_.undo();
            break;
        case Xb::Remove:
            if (m_.played() >= 2) m_.undo(), m_.undo();
            break;
        default:
            break;
        }
    }

    // The engine's turn: it searches and plays while the side to move is its own. Each search is cut
    // short by a line sent during it, handled after the move; at times the input ends instead, or the
    // line is "quit". False when the session has ended.
    bool turns() {
        while (s_.ok() && !analyze_ && int(m_.side()) == colour_ && !m_.legal().empty()) {
            const bool close = d_.chance(4);
            const sXbLine during = close ? sXbLine{} : next(true);
            if (close)
                s_.closeinput();
            else
                s_.send(during.text + ending(d_));
            enginemove();
            if (close) return finishexit(), false;
            if (during.kind == Xb::Quit) return finishexit(), false;
            apply(during);
        }
        return s_.ok();
    }

    void enginemove() {
        const std::string line = s_.expect("^move ", Reply);
        if (!s_.ok()) return;
        const std::string move = line.substr(5);
        const std::vector<std::string> moves = m_.legaltexts();
        EXPECT_NE(std::find(moves.begin(), moves.end(), move), moves.end())
            << "illegal move " << move << " in " << m_.fen() << "\n"
            << s_.transcript();
        m_.play(move);
        ++moves_;
    }

    void finishquit(const sXbLine& quit) {
        s_.send(quit.text);
        finishexit();
    }

    void finishexit() {
        EXPECT_TRUE(s_.expect_exit(0, ExitMs));
        // No move line that our copy did not expect.
        std::istringstream out(s_.output());
        unsigned lines = 0;
        for (std::string l; std::getline(out, l);)
            if (l.rfind("move ", 0) == 0) ++lines;
        EXPECT_EQ(lines, moves_) << s_.transcript();
    }
};

// ---- UCI ----

// One search asked for, with the position it is asked in.
struct sGo {
    std::vector<std::string> legal;
    std::string fen;
};

class cUciSession {
  public:
    explicit cUciSession(unsigned seed) : d_(seed) { setupstart(s_, seed); }

    void run() {
        ASSERT_TRUE(s_.start());
        if (d_.chance(10)) s_.send(junk(d_));
        s_.send("uci");
        bool open = false; // a search runs that only a line can end
        const unsigned steps = 4 + d_.below(30);
        for (unsigned i = 0; i < steps && s_.ok(); ++i) {
            const unsigned k = d_.below(100);
            if (k >= 95) return finish(true); // "quit" at any point, during a search too
            if (!open) {
                open = step(false);
                continue;
            }
            // A search runs that only a line can end.
            if (k < 20) {
                send("isready");
            } else if (k < 60) {
                if (ponder_ && d_.chance(50)) send("ponderhit");
                send("stop");
                open = false;
            } else {
                // Any other line ends it too, and runs as a command after the bestmove line.
                open = step(true);
            }
        }
        if (!s_.ok()) return;
        const unsigned end = d_.below(100);
        if (end < 20) {
            s_.closeinput();
            return finish(false);
        }
        if (open) send("stop");
        if (end < 30) return finish(true);
        send("isready");
        while (s_.ok() && (readys_ < readysent_ || bestmoves_ < gos_.size())) {
            const std::string line = s_.expect("^(bestmove |readyok$)", Reply);
            if (line.rfind("bestmove ", 0) == 0) ++bestmoves_;
            if (line == "readyok") ++readys_;
        }
        s_.send("quit");
        finish(false);
    }
    const cSession& session() const { return s_; }

  private:
    cDraw d_;
    cSession s_;
    cModel m_;
    std::vector<sGo> gos_;
    unsigned readysent_ = 0, readys_ = 0, bestmoves_ = 0;
    bool ponder_ = false; // the last search asked for was a ponder search

    void send(const std::string& line) {
        if (line == "isready") ++readysent_;
        s_.send(line + ending(d_));
    }

    // One line of the session; true when it starts a search that only a line can end. A line that is
    // to end a running search is neither "isready" (answered during the search) nor "ponderhit".
    bool step(bool stopper) {
        const unsigned k = d_.below(100);
        if (k < 30) {
            position();
            return false;
        }
        if (k < 60) return go();
        static const std::vector<std::string> other = {"ucinewgame",
                                                       "uci",
                                                       "eval",
                                                       "print",
                                                       "stop",
                                                       "",
                                                       "setoption name Hash value 16",
                                                       "setoption name Hash value 40",
                                                       "setoption name Ponder value true",
                                                       "setoption name Ponder value false",
                                                       "setoption name Style value Wild"};
        if (k < 70 && !stopper)
            send(d_.chance(50) ? "isready" : "ponderhit");
        else if (k < 85)
            send(d_.pick(other));
        else
            send(junk(d_));
        return false;
    }

    // A position line: a known or broken set-up, a list of moves with now and then a bad one in it.
    void position() {
        std::string line;
        cModel walk;
        bool start = d_.chance(50), valid = true;
        std::string fen;
        if (start) {
            line = "position startpos";
        } else if (d_.chance(75)) {
            fen = d_.pick(Positions);
            line = "position fen " + fen;
        } else {
            fen = brokenfen(d_);
            line = d_.chance(90) ? "position fen " + fen : "position " + junk(d_);
        }
        if (!start) valid = walk.setup(fen);
        if (d_.chance(70)) {
            line += " moves";
            for (unsigned n = d_.below(12); n > 0; --n) {
                const std::vector<std::string> moves = walk.legaltexts();
                std::string move = moves.empty() || d_.chance(8) ? badmove(d_) : d_.pick(moves);
                if (valid) walk.play(move);
                line += " " + move;
            }
        }
        send(line);
        apply(line);
    }

    // The engine's reading of a position line, on our copy.
    void apply(std::string line) {
        striptrailing(line);
        int pos;
        if (findsubstr("startpos", line, pos)) {
            m_.setup(startfen);
        } else if (findsubstrend("fen ", line, pos)) {
            line = line.substr(std::size_t(pos));
            if (!m_.setup(line)) return;
        } else {
            return;
        }
        if (!findsubstrend("moves ", line, pos)) return;
        std::vector<std::string> moves;
        stringsplitter(line.substr(std::size_t(pos)), ' ', moves);
        for (const std::string& move : moves)
            if (!m_.play(move)) return;
    }

    // A go line: short ones end by themselves, long ones only on a line.
    bool go() {
        // A depth outside 0..47 is the full depth, with no time limit: a long search.
        static const std::vector<std::string> shortgo = {"go",
                                                         "go depth 0",
                                                         "go depth 1",
                                                         "go depth 2",
                                                         "go depth 3",
                                                         "go movetime 0",
                                                         "go movetime 30",
                                                         "go movetime -5",
                                                         "go wtime 300 btime 300",
                                                         "go wtime 1000 btime 1000 winc 20 binc 20",
                                                         "go wtime 600 btime 600 movestogo 1",
                                                         "go wtime -100 btime -100 winc 5000 binc 5000",
                                                         "go wtime 0 btime 0",
                                                         "go nodes 1000",
                                                         "go mate 3",
                                                         "go movestogo 0 wtime 500 btime 500"};
        static const std::vector<std::string> longgo = {"go infinite",
                                                        "go ponder wtime 100000 btime 100000",
                                                        "go ponder",
                                                        "go wtime 99999999999 btime 99999999999",
                                                        "go depth 30",
                                                        "go depth -4",
                                                        "go movetime 99999999",
                                                        "go infinite depth 2"};
        sGo g{m_.legaltexts(), m_.fen()};
        gos_.push_back(g);
        const bool islong = d_.chance(40);
        const std::string line = islong ? d_.pick(longgo) : d_.pick(shortgo);
        ponder_ = line.find("ponder") != std::string::npos;
        send(line);
        return islong;
    }

    void finish(bool quit) {
        if (quit) s_.send("quit");
        EXPECT_TRUE(s_.expect_exit(0, ExitMs));
        // One bestmove line per go line, each a legal move of its position ("0000" when there is none).
        static const std::regex best(R"(^bestmove (\S+)(?: ponder (\S+))?$)");
        std::istringstream out(s_.output());
        std::size_t n = 0;
        for (std::string l; std::getline(out, l);) {
            std::smatch m;
            if (!std::regex_match(l, m, best)) continue;
            if (n >= gos_.size()) {
                ADD_FAILURE() << "a bestmove line beyond the go lines\n" << s_.transcript();
                break;
            }
            const sGo& g = gos_[n++];
            const std::string move = m[1];
            if (g.legal.empty()) {
                EXPECT_EQ(move, "0000") << g.fen;
                continue;
            }
            EXPECT_NE(std::find(g.legal.begin(), g.legal.end(), move), g.legal.end())
                << "illegal bestmove " << move << " in " << g.fen << "\n"
                << s_.transcript();
            if (m[2].matched) {
                cModel after;
                ASSERT_TRUE(after.setup(g.fen));
                ASSERT_TRUE(after.play(move));
                const std::vector<std::string> replies = after.legaltexts();
                EXPECT_NE(std::find(replies.begin(), replies.end(), m[2].str()), replies.end())
                    << "illegal ponder move " << m[2] << " after " << move << " in " << g.fen;
            }
        }
        EXPECT_EQ(n, gos_.size()) << s_.transcript();
    }
};

class Stress : public ::testing::TestWithParam<unsigned> {};

TEST_P(Stress, HostileSessionsEndCleanlyAndEveryMoveIsLegal) {
    for (unsigned i = GetParam(); i < Shards * SessionsPerShard; i += Shards) {
        const unsigned seed = Seed + i;
        SCOPED_TRACE("session seed " + std::to_string(seed));
        if (i % 2 == 0) {
            cXbSession x(seed);
            x.run();
            EXPECT_EQ(startfailure(x.session().output()), "") << x.session().transcript();
            EXPECT_EQ(gluedprotocolword(x.session().output()), "") << x.session().transcript();
        } else {
            cUciSession u(seed);
            u.run();
            EXPECT_EQ(startfailure(u.session().output()), "") << u.session().transcript();
            EXPECT_EQ(gluedprotocolword(u.session().output()), "") << u.session().transcript();
        }
        if (HasFailure()) break; // one failed session is enough to look at
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, Stress, ::testing::Range(0u, Shards));

} // namespace
