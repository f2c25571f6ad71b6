#pragma once
#include <cstdint>
#include <type_traits>

#include "platform/game_object.hpp"

namespace platform {

class engine;

// Whether the object in `slot` is still the one of `generation` (kept out of line so this header
// does not pull in the engine's).
bool object_slot_alive(const engine& e, uint32_t slot, uint32_t generation);

// Weak handle to an object or one of its components: reads as empty once the object is destroyed.
// Holds a slot index and a generation, never a raw pointer the caller could keep using.
template <class T>
class object_ref {
 public:
  object_ref() = default;
  object_ref(std::nullptr_t) {}
  object_ref(T* p) { reset(p); }
  object_ref(T& p) { reset(&p); }

  void reset(T* p = nullptr) {
    if (!p) {
      engine_ = nullptr;
      ptr_ = nullptr;
      return;
    }
    game_object* o;
    if constexpr (std::is_base_of_v<game_object, T>) o = p;
    else o = &p->owner();
    engine_ = &o->world();
    slot_ = o->slot();
    generation_ = o->generation();
    ptr_ = p;
  }

  T* get() const {
    if (!engine_ || !object_slot_alive(*engine_, slot_, generation_)) return nullptr;
    if constexpr (!std::is_base_of_v<game_object, T>) {
      if (ptr_->removed()) return nullptr;
    }
    return ptr_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const object_ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // The same answer as `get() == p` for a live `p`, the slot looked up only when the pointers match.
  bool refers_to(const T* p) const { return ptr_ == p && get() == p; }
  // The same handle (made from the same object, alive or gone now), without looking the slot up.
  bool same_handle(const object_ref& o) const {
    return engine_ == o.engine_ && slot_ == o.slot_ && generation_ == o.generation_ && ptr_ == o.ptr_;
  }

 private:
  engine* engine_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  T* ptr_ = nullptr;
};

}  // namespace platform
