#pragma once
#include <cstdint>

// Counts heap allocations of the benchmark process (global operator new is replaced).
namespace alloc_counter {
uint64_t count();
// While on, Detour's own allocations (which bypass operator new) are routed through a counter too.
void count_detour(bool on);
// operator new's count plus Detour's.
uint64_t with_detour();
}  // namespace alloc_counter
