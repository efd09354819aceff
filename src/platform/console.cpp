/*
 * Makes output unbuffered for both stdio and iostreams, and ignores SIGINT on POSIX builds.
 */
#include "platform/console.h"

#include <csignal>
#include <cstdio>
#include <iostream>

void set_unbuffered_stdout() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::cout.setf(std::ios::unitbuf);
}

void ignore_sigint() {
#ifndef _WIN32
    std::signal(SIGINT, SIG_IGN);
#endif
}
