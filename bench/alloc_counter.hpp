#pragma once
#include <cstdint>

// Counts heap allocations of the benchmark process (global operator new is replaced).
namespace alloc_counter {
uint64_t count();
}
