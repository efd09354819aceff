// The log file: one global object, written only when its on switch is set, and the channel every
// writer goes through: the log alone, or standard output and the log with the same bytes.
#pragma once
#include <fstream>
#include <iostream>

class cLog {
  public:
    std::ofstream stream;
    bool on = false;

    void init();
    void close();
};

extern cLog logger;

// True in the engine mode, where a chess GUI reads standard output. xboard takes any line holding
// "not found", "No such file", "Permission denied", "can't alloc", "unknown host" or "No remote
// directory" for a failed engine start and drops the engine, so messages there say the same in other
// words; the log and the other modes keep the plain texts.
extern bool guioutput;

// The parts are written one after another as `<<` writes them. They are taken by reference and
// formatted only when a stream gets them, so with the log off `logonly` costs one test of the switch;
// a part that takes work to build (a move in notation, a FEN) belongs in `logwith` instead.
// `flushed` as a part flushes each stream it reaches, where a reader must see the text at once.
inline constexpr std::ostream& (*flushed)(std::ostream&) = std::flush;

// To the log alone, when it is on.
template <typename... T> void logonly(const T&... parts) {
    if (logger.on) (logger.stream << ... << parts);
}

// To standard output, and the same bytes to the log when it is on.
template <typename... T> void sayandlog(const T&... parts) {
    (std::cout << ... << parts);
    logonly(parts...);
}

// Hands the log stream to the writer when the log is on; when it is off the writer is not called, so
// none of the work inside it is done.
template <typename Writer> void logwith(Writer&& write) {
    if (logger.on) write(static_cast<std::ostream&>(logger.stream));
}
