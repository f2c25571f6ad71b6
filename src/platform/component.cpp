/*
 * Takes component memory from the active engine's recycler and turns changes of the enabled flag
 * into hook calls.
 */
#include "platform/component.hpp"

#include "platform/engine.hpp"
#include "platform/recycler.hpp"

namespace platform {

void* component::operator new(std::size_t n) {
  engine* e = engine::active();
  return recycler::allocate(e ? e->memory() : nullptr, n);
}

void component::operator delete(void* p) noexcept { recycler::release(p); }

engine& component::world() const { return owner_->world(); }

bool component::is_active_and_enabled() const { return enabled_ && !removed_ && owner_->active_in_hierarchy(); }

void component::set_enabled(bool e) {
  if (enabled_ == e || removed_) return;
  enabled_ = e;
  // On an inactive object only the flag changes; the engine's activate_tree() reads it when the
  // object becomes active.
  if (!owner_->active_in_hierarchy()) return;
  engine& w = owner_->world();
  if (is_behaviour()) {
    auto* b = static_cast<behaviour*>(this);
    if (e) w.call_enable(*b);
    else w.call_disable(*b);
  } else if (e && !live_) {
    // Set before the hook, so that a component disabling itself inside activated() still gets its
    // deactivated().
    live_ = true;
    activated();
  } else if (!e && live_) {
    live_ = false;
    deactivated();
  }
}

}  // namespace platform
