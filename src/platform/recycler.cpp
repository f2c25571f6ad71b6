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
    ::operator delete(h);
    if (r->out_ == 0) delete r;
    return;
  }
  const uint32_t size_class = h->size_class;  // the link below overwrites the owner field only
  auto* b = reinterpret_cast<free_block*>(h);
  b->next = r->free_[size_class];
  r->free_[size_class] = b;
  ++r->cached_;
}

// A class that runs dry takes a quarter more blocks than it has out (1 to 64) in one go: a peak that
// creeps up over a long run reaches the heap seldom, never once a block.
void recycler::stock_up(std::size_t granules) {
  const std::size_t extra = std::clamp<std::size_t>(out_by_class_[granules] / 4, 1, 64);
  for (std::size_t i = 0; i < extra; ++i) {
    auto* b = static_cast<free_block*>(::operator new(header_size + granules * granule));
    b->next = free_[granules];
    free_[granules] = b;
    ++cached_;
  }
}

void recycler::free_all() noexcept {
  for (auto& head : free_)
    while (head) {
      free_block* next = head->next;
      ::operator delete(head);
      head = next;
    }
  cached_ = 0;
}

void recycler::detach() noexcept {
  free_all();
  detached_ = true;
  if (out_ == 0) delete this;
}

}  // namespace platform
