// The engine's log in a session's working directory, and the think blocks it writes there at the start
// of each search: what reached the clock and the budget that search allocated.
#pragma once
#include <string>
#include <vector>

#include "protocol/session.h"

struct sThink {
    unsigned togow = 0, togob = 0, depth = 0;
    long wtime = 0, btime = 0, movetime = 0, alloc = -1;
    std::string rule; // the allocation rule's log line
};

// The whole log ("" when there is none).
std::string enginelog(const cSession& s);
// The think blocks of a log, in their order.
std::vector<sThink> thinkblocks(const std::string& log);
