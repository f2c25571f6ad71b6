#pragma once
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// A double-ended FIFO over one growing buffer. Unlike std::deque it keeps its storage once it has
// grown, so a pool that parks and hands out objects in a steady state never touches the heap.
template <typename T>
class ring_queue {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  size_t capacity() const { return slots_.size(); }

  T& front() {
    assert(count_ > 0);
    return slots_[head_];
  }
  const T& front() const {
    assert(count_ > 0);
    return slots_[head_];
  }
  T& operator[](size_t i) {
    assert(i < count_);
    return slots_[wrap(head_ + i)];
  }
  const T& operator[](size_t i) const {
    assert(i < count_);
    return slots_[wrap(head_ + i)];
  }

  void push_back(T v) {
    grow_if_full();
    slots_[wrap(head_ + count_)] = std::move(v);
    ++count_;
  }
  void push_front(T v) {
    grow_if_full();
    head_ = head_ == 0 ? slots_.size() - 1 : head_ - 1;
    slots_[head_] = std::move(v);
    ++count_;
  }
  void pop_front() {
    assert(count_ > 0);
    slots_[head_] = T{};
    head_ = wrap(head_ + 1);
    --count_;
  }
  // Room for `n` items without growing again (a pool reserves a slot for each object it makes, so
  // parking them all back never reaches the heap).
  void reserve(size_t n) {
    if (n <= slots_.size()) return;
    size_t size = slots_.empty() ? 8 : slots_.size();
    while (size < n) size *= 2;
    regrow(size);
  }
  void clear() {
    for (size_t i = 0; i < count_; ++i) (*this)[i] = T{};
    head_ = count_ = 0;
  }

 private:
  size_t wrap(size_t i) const { return i >= slots_.size() ? i - slots_.size() : i; }

  void grow_if_full() {
    if (count_ < slots_.size()) return;
    regrow(slots_.empty() ? 8 : slots_.size() * 2);
  }
  void regrow(size_t size) {
    std::vector<T> bigger(size);
    for (size_t i = 0; i < count_; ++i) bigger[i] = std::move((*this)[i]);
    slots_ = std::move(bigger);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0, count_ = 0;
};

}  // namespace platform
