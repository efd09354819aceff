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
