#pragma once

#include <cstdint>

// Counts the heap allocations of the whole process (malloc, and operator new through it) while
// counting is switched on. Linking allocationcounter.cpp into an executable replaces the C
// library's allocation functions for it.
namespace AllocationCounter {

void start();
// Stops counting and returns the allocations since start().
std::uint64_t stop();

} // namespace AllocationCounter
