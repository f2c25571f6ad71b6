#pragma once
#include <type_traits>

#include "platform/component.hpp"
#include "platform/sequence.hpp"

namespace platform {

class collider2d;
struct collision2d;

// Base of every game script. The engine calls the hooks; exceptions are caught and logged per call.
class behaviour : public component {
 public:
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void start() {}
  // A class that keeps one of these two as it is here is never called for it (see own_hooks_of).
  virtual void fixed_update() {}
  virtual void update() {}
  virtual void on_trigger_enter(collider2d&) {}
  virtual void on_trigger_exit(collider2d&) {}
  virtual void on_collision_enter(collision2d&) {}
  virtual void on_collision_exit(collision2d&) {}
  virtual void on_destroy() {}

  // Starts a timed sequence bound to this behaviour: it runs at once up to its first wait.
  sequence_id start_sequence(sequence s);
  // Stops one sequence and the children it awaits; an id that ended already is passed over.
  void stop_sequence(sequence_id id);
  // True until the sequence ends or is stopped.
  bool sequence_running(sequence_id id) const;
  void stop_all_sequences();

 private:
  friend class engine;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_sent_ = false;
  bool start_queued_ = false;
  // Set once it has started a sequence (cleared when they are all stopped), so stopping the
  // sequences of one that never had any costs nothing.
  bool may_have_sequences_ = false;
};

// The per-frame hooks a class has of its own, read from the class at compile time: a class whose
// fixed_update or update is still the base's (which does nothing) is passed over for it. A hook
// that calls the base's at its end is the class's own all the same. Hooks are public: the check
// names them.
struct own_hooks {
  bool fixed_update = false;
  bool update = false;
};
template <class T>
constexpr own_hooks own_hooks_of() {
  if constexpr (std::is_base_of_v<behaviour, T>) {
    using base_hook = void (behaviour::*)();
    return {!std::is_same_v<decltype(&T::fixed_update), base_hook>, !std::is_same_v<decltype(&T::update), base_hook>};
  } else {
    return {};
  }
}

}  // namespace platform
