#pragma once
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
  // A class that keeps these two as they are here is no longer called for them (see engine).
  virtual void fixed_update() { left_as_is_ = true; }
  virtual void update() { left_as_is_ = true; }
  virtual void on_trigger_enter(collider2d&) {}
  virtual void on_trigger_exit(collider2d&) {}
  virtual void on_collision_enter(collision2d&) {}
  virtual void on_collision_exit(collision2d&) {}
  virtual void on_destroy() {}

  // Starts a timed sequence bound to this behaviour: it runs at once up to its first wait.
  void start_sequence(sequence s);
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
  // Set by the default fixed_update and update: the engine learns that the class has nothing
  // to do there and skips it from then on.
  bool left_as_is_ = false;
};

}  // namespace platform
