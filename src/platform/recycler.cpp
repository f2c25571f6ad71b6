#include "platform/recycler.hpp"

#include <algorithm>
#include <new>

namespace platform {

static_assert(recycler::header_size >= sizeof(void*) + 2 * sizeof(uint32_t));

void* recycler::allocate(recycler* r, std::size_t n) {
  const std::size_t granules = (n + granule - 1) / granule;
  const bool pooled = r && !r->detached_ && granules > 0 && granules * granule <= largest;
  header* h = nullptr;
  if (pooled && !r->free_[granules]) r->stock_up(granules);
  if (pooled && r->free_[granules]) {
    free_block* b = r->free_[granules];
    r->free_[granules] = b->next;
    --r->cached_;
    h = reinterpret_cast<header*>(b);
  } else {
    h = static_cast<header*>(::operator new(header_size + n));  // not pooled: a stocked class is never dry
  }
  h->owner = pooled ? r : nullptr;
  h->size_class = pooled ? static_cast<uint32_t>(granules) : 0;
  if (pooled) ++r->out_, ++r->out_by_class_[granules];
  return reinterpret_cast<unsigned char*>(h) + header_size;
}

void recycler::release(void* p) noexcept {
  if (!p) return;
  auto* h = reinterpret_cast<header*>(static_cast<unsigned char*>(p) - header_size);
  recycler* r = h->owner;
  if (!r) {
    ::operator delete(h);
    return;
  }
  --r->out_;
  --r->out_by_class_[h->size_class];
  if (r->detached_) {
    if (r->out_ == 0) r->free_all(), delete r;  // the block lives in a slab: it goes with them
    return;
  }
  const uint32_t size_class = h->size_class;  // the link below overwrites the owner field only
  auto* b = reinterpret_cast<free_block*>(h);
  b->next = r->free_[size_class];
  r->free_[size_class] = b;
  ++r->cached_;
}

// A class that runs dry takes a quarter more blocks than it has out (1 to 64) in one slab: a peak
// that creeps up over a long run reaches the heap seldom, and then once, never once a block.
void recycler::stock_up(std::size_t granules) {
  const std::size_t extra = std::clamp<std::size_t>(out_by_class_[granules] / 4, 1, 64);
  const std::size_t block = header_size + granules * granule;
  auto* s = static_cast<slab*>(::operator new(sizeof(slab) + extra * block));
  s->next = slabs_;
  slabs_ = s;
  unsigned char* at = reinterpret_cast<unsigned char*>(s + 1);
  for (std::size_t i = 0; i < extra; ++i, at += block) {
    auto* b = reinterpret_cast<free_block*>(at);
    b->next = free_[granules];
    free_[granules] = b;
    ++cached_;
  }
}

// Every block lives in a slab: the slabs go, and the cached blocks with them.
void recycler::free_all() noexcept {
  while (slabs_) {
    slab* next = slabs_->next;
    ::operator delete(slabs_);
    slabs_ = next;
  }
  free_.fill(nullptr);
  cached_ = 0;
}

void recycler::detach() noexcept {
  detached_ = true;
  if (out_ == 0) free_all(), delete this;  // else the last block to come back takes it all
}

}  // namespace platform
