// A Kestrum session in UCI mode, with readers for the answers the UCI tests look at.
#pragma once
#include <regex>
#include <string>
#include <vector>

#include "protocol/session.h"
#include "protocol/timing.h"

// Timeouts allow for the sanitizer build, which searches many times slower.
constexpr int UciReplyMs = 30000;

class cUci {
  public:
    cSession s;

    // Starts the engine, with this initialisation file when one is given, sends "uci" and waits for
    // "uciok".
    explicit cUci(const std::string& ini = "");

    // Sends "isready" and waits for "readyok"; returns what the engine wrote since the previous sync
    // (or since the end of the last bestmove block), without the "readyok" line.
    std::string sync(int timeout_ms = UciReplyMs);
    // Sends a "go" line and waits for its bestmove line; returns everything written since the previous
    // sync, up to and with the bestmove line (its line end dropped).
    std::string go(const std::string& line, int timeout_ms = UciReplyMs);
    // Waits for the next bestmove line; returns the output since the previous sync as go does.
    std::string bestmove(int timeout_ms = UciReplyMs);
    // The position key of the engine's board, from its "print" output.
    std::string key();

  private:
    std::size_t mark_ = 0; // where the output not yet returned by sync or bestmove begins
};

// The lines of a text that match the pattern.
std::vector<std::string> matching(const std::string& text, const std::string& pattern);
