// The log file: one global object, written only when its on switch is set.
#pragma once
#include <fstream>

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
