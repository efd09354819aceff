/*
 * Reads the perft depth from standard input, leaving 0 when no number is read.
 */
#include "search/report.h"

#include "platform/stdinput.h"

bool cReport::readdepth(std::uint64_t& depth) {
    if (stdin_readuint(depth)) return true;
    depth = 0;
    return false;
}
