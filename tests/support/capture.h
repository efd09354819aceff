// Catchers of what the code under test writes: standard output, the log, and a searcher's report.
// Each catches from its construction to its destruction and then puts everything back as it was;
// catchers of one kind may nest, the inner one catching while it lives.
#pragma once
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "board/log.h"

// What std::cout receives while the object lives.
class StdoutCapture {
  public:
    StdoutCapture() : saved(std::cout.rdbuf(buffer.rdbuf())) {}
    ~StdoutCapture() { std::cout.rdbuf(saved); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything caught so far.
    std::string text() const { return buffer.str(); }
    // Everything caught so far, and starts afresh.
    std::string take() {
        std::string caught = buffer.str();
        buffer.str("");
        return caught;
    }

  private:
    std::ostringstream buffer;
    std::streambuf* saved;
};

// What the call writes to standard output.
inline std::string captured(const std::function<void()>& call) {
    StdoutCapture out;
    call();
    return out.text();
}

// For the child of a death test: standard output goes to standard error, where the test matches the
// message that the program writes before it ends.
inline void stdouttostderr() { std::cout.rdbuf(std::cerr.rdbuf()); }

// Logging on, into memory instead of a file, while the object lives; the on switch is put back after.
class LogCapture {
  public:
    LogCapture() : saved(static_cast<std::ostream&>(logger.stream).rdbuf(&buffer)), wason(logger.on) {
        logger.on = true;
    }
    ~LogCapture() {
        logger.on = wason;
        static_cast<std::ostream&>(logger.stream).rdbuf(saved);
        logger.stream.clear();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged so far.
    std::string text() const { return buffer.str(); }
    // Everything logged so far, and starts afresh.
    std::string take() {
        std::string logged = buffer.str();
        buffer.str("");
        return logged;
    }

  private:
    std::stringbuf buffer;
    std::streambuf* saved;
    bool wason;
};
