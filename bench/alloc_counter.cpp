/*
 * Replaces global operator new and delete with malloc and free versions that count, and hooks
 * Detour's allocator to feed a second counter. Neither counter is ever reset, so a caller takes
 * the difference of two readings.
 */
#include "alloc_counter.hpp"

#include <recastnavigation/DetourAlloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocs{0};
std::atomic<uint64_t> g_detour_allocs{0};
void* counting_alloc(size_t size, dtAllocHint) {
  g_detour_allocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void counting_free(void* p) { std::free(p); }
}  // namespace

uint64_t alloc_counter::count() { return g_allocs.load(std::memory_order_relaxed); }
void alloc_counter::count_detour(bool on) {
  // Blocks made before a switch may be freed after it, as Detour's default functions are malloc
  // and free too.
  if (on) dtAllocSetCustom(counting_alloc, counting_free);
  else dtAllocSetCustom(nullptr, nullptr);
}
uint64_t alloc_counter::with_detour() { return count() + g_detour_allocs.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  // Zero-size new must return a non-null pointer, but malloc(0) may give null and so throw here.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
