/*
 * Measures elapsed milliseconds on the steady clock and checks a timed exchange against a bound
 * widened by the transport allowance measured around it.
 */
#include "protocol/timing.h"

long msince(std::chrono::steady_clock::time_point since) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
            .count());
}

testing::AssertionResult within(const std::string& what, const sTimed& t, long bound) {
    const std::string text = what + ": took " + std::to_string(t.took) + " ms; bound " +
                             std::to_string(bound) + " ms plus an allowance of " +
                             std::to_string(t.allowance) +
                             " ms for the transport (the longest round trip around it)";
    // The comparison is strict: with a bound of 1000 and an allowance of 40, 1039 ms passes and
    // 1040 fails.
    if (t.took < bound + t.allowance) return testing::AssertionSuccess() << text;
    return testing::AssertionFailure() << text;
}
