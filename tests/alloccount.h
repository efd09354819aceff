// Counts heap allocations between start and stop, for tests that a hot path allocates nothing.
#pragma once

namespace alloccount {
void start();
// The number of allocations since start; counting ends.
int stop();
} // namespace alloccount
