// A clock for the tests: every reading is the value the test set last, so budgets, elapsed times and
// the times that are printed are known exactly.
#pragma once
#include <cstdint>

#include "search/clock.h"

inline std::int64_t fakenow_ms = 0;
inline std::int64_t fakenow() { return fakenow_ms; }

// Makes the clock read the fake time, which starts at the given reading.
inline void usefakeclock(cClock& clock, std::int64_t start = 0) {
    fakenow_ms = start;
    clock.now = fakenow;
}

// A fresh clock that reads the fake time.
inline cClock fakeclocked(std::int64_t start = 0) {
    cClock clock;
    usefakeclock(clock, start);
    return clock;
}
