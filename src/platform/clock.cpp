/*
 * Reads the steady clock and converts its time to whole milliseconds.
 */
#include "platform/clock.h"

#include <chrono>

std::int64_t clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
