// Turns logging on into a temporary file for the life of the object and reads back what was written.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/log.h"

class cLogCapture {
  public:
    cLogCapture() : path_(std::filesystem::temp_directory_path() / tempname()) {
        logger.stream.open(path_, std::ios::out | std::ios::trunc);
        logger.on = true;
    }
    ~cLogCapture() {
        logger.on = false;
        logger.stream.close();
        std::filesystem::remove(path_);
    }
    std::string text() {
        logger.stream.flush();
        std::ifstream in(path_);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

  private:
    static std::string tempname() {
        static int serial = 0;
        return "kestrum_evallog_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".log";
    }
    std::filesystem::path path_;
};
