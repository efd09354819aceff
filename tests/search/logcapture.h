// Catches what is written to the global log during one test, without a log file.
#pragma once
#include <sstream>
#include <string>

#include "board/log.h"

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

    // Everything written so far, and starts afresh.
    std::string take() {
        std::string text = buffer.str();
        buffer.str("");
        return text;
    }

  private:
    std::stringbuf buffer;
    std::streambuf* saved;
    bool wason;
};
