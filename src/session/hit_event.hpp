#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/object_ref.hpp"

// One hit, as the damage routine of a mode records it: who was hit, how much it took, whether it
// was a critical one, who dealt it and what kind of hit it was (each mode numbers its own kinds).
// Whoever shows or counts hits reads them after the step instead of being called by the routine.
struct hit_event {
  platform::object_ref<platform::game_object> target;  // what was hit (empty once it is gone)
  float amount = 0;                                    // what it took (or, by kind, what it pays)
  bool crit = false;                                   // a critical hit
  platform::object_ref<platform::game_object> source;  // who dealt it; empty when unknown or gone
  int32_t kind = 0;                                    // the mode's kind of hit
};

// The hits of one step, in the order they landed. The damage routine pushes; after the step the
// owner takes them all and hands them to its readers (the numbers, the statistics, ...), so the
// buffer is empty again for the next step and keeps its memory.
class hit_buffer {
 public:
  void push(hit_event e) { events_.push_back(std::move(e)); }
  bool empty() const { return events_.empty(); }
  const std::vector<hit_event>& events() const { return events_; }
  // The step's hits, for reading; the buffer starts the next step empty.
  const std::vector<hit_event>& take() {
    std::swap(events_, reading_);
    events_.clear();
    return reading_;
  }

 private:
  std::vector<hit_event> events_;   // this step's
  std::vector<hit_event> reading_;  // the last step's, while its readers read them
};
