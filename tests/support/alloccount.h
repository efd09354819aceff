// Counts heap allocations between start and stop, for tests that a hot path allocates nothing, and
// makes large allocations fail, for tests of memory that cannot be had.
#pragma once
#include <cstddef>
#include <cstdint>

namespace alloccount {
void start();
// The number of allocations since start; counting ends.
int stop();

// While one lives, an allocation of more than `largest` bytes throws std::bad_alloc.
class cLimit {
  public:
    explicit cLimit(std::size_t largest);
    ~cLimit();
    cLimit(const cLimit&) = delete;
    cLimit& operator=(const cLimit&) = delete;
};
} // namespace alloccount
