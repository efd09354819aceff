// Whether the test programs run under an emulator (KESTRUM_EMULATOR names it: qemu for a 32-bit
// build on a kernel without 32-bit support), and what changes for the tests when they do.
#pragma once
#include <gtest/gtest.h>

inline constexpr bool Emulated = sizeof(KESTRUM_EMULATOR) > 1;

// Death tests run their child in a fresh run of the test program ("threadsafe"). Under an emulator
// the test program cannot be executed again directly, so there the child is a plain fork ("fast").
inline void set_death_test_style() { GTEST_FLAG_SET(death_test_style, Emulated ? "fast" : "threadsafe"); }
