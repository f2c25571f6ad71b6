#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// Keeps freed blocks of the engine's short-lived memory (components, sequence frames) by size and
// hands them out again, so the objects a scene makes and drops every frame (damage numbers,
// pickups, hit effects, bump pauses) stop reaching the heap once the first of them exist.
//
// Every block carries its recycler in a small header, so it goes back to the one that made it. A
// class that runs dry is stocked with a slab of blocks from one heap allocation. An engine that
// goes away detaches its recycler: its slabs are freed when the last block out comes back, and the
// recycler deletes itself with them.
class recycler {
 public:
  static constexpr std::size_t header_size = 16;  // keeps the payload 16-byte aligned
  static constexpr std::size_t granule = 16;
  static constexpr std::size_t largest = 1024;  // bigger blocks go to the heap directly

  recycler() = default;
  recycler(const recycler&) = delete;
  recycler& operator=(const recycler&) = delete;

  // A block of at least `n` bytes from `r`, or from the heap when `r` is null.
  static void* allocate(recycler* r, std::size_t n);
  // Returns a block made by allocate (to its recycler, or to the heap).
  static void release(void* p) noexcept;
  // The owner is going away: the slabs are freed now, or with the last block out when it returns.
  void detach() noexcept;

  std::size_t blocks_out() const { return out_; }
  std::size_t blocks_cached() const { return cached_; }

 private:
  struct header {
    recycler* owner;
    uint32_t size_class;  // granules of the payload; 0 for a heap block
    uint32_t unused;
  };
  struct free_block {
    free_block* next;
  };
  // The start of a slab: the slabs form a list, freed whole.
  struct alignas(16) slab {
    slab* next;
  };
  ~recycler() = default;
  void free_all() noexcept;
  void stock_up(std::size_t granules);
  slab* slabs_ = nullptr;
  std::array<free_block*, largest / granule + 1> free_{};
  std::array<uint32_t, largest / granule + 1> out_by_class_{};
  std::size_t out_ = 0;
  std::size_t cached_ = 0;
  bool detached_ = false;
};

}  // namespace platform
