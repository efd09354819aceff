// The engine's millisecond clock: a steady wall clock, so time spent waiting for the CPU counts too.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary fixed point; only differences of readings matter.
std::int64_t clock_ms();
