// Wall-clock bounds on the engine as a test sees it through the pipes. The time from a line sent to its
// answer read is the engine's own time plus the transport's: the pipes, an emulator (qemu, or wine and
// its server) and the scheduler, which a loaded machine slows for spells. So a bound is checked with an
// allowance for the transport measured live: the longest round trip of a line the engine answers at
// once, timed in the same session just before and just after the timed exchange. The engine's own
// view (its reported times, its log) is checked without any allowance.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

// The milliseconds since a moment.
long msince(std::chrono::steady_clock::time_point since);

// The milliseconds a call takes.
template <typename Call> long timeof(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return msince(start);
}

// One exchange timed from outside, and the transport's allowance measured around it.
struct sTimed {
    long took = 0;      // ms from the line sent to the answer read
    long allowance = 0; // ms: the longest round trip just before and just after it
};

// Times the exchange, with a round trip just before and just after it: the session's sync, which sends
// a line the engine answers at once and waits for its answer.
template <typename Session, typename Exchange> sTimed timed(Session& session, Exchange&& exchange) {
    const auto roundtrip = [&] { session.sync(); };
    sTimed t;
    const long before = timeof(roundtrip);
    t.took = timeof(exchange);
    t.allowance = std::max(before, timeof(roundtrip));
    return t;
}

// Success when the exchange took less than the bound plus its allowance; the message names the case
// and gives the time taken, the bound and the allowance.
testing::AssertionResult within(const std::string& what, const sTimed& t, long bound);
