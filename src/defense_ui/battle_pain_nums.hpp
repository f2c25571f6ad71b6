#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"
#include "platform/ring_queue.hpp"

// The battle's floating damage numbers, shown while the settings' damage-number switch is on: a hit
// on a creature floats its damage over it; later hits on the same creature within a quarter second
// add to that number, which rises afresh; later ones stand beside it. Numbers are pooled: one that
// has done its half second waits for the next hit, and past `most_pain_nums` made the oldest one on
// screen moves to the newest hit.
class battle_pain_nums : public platform::behaviour {
 public:
  const platform::object_template* pain_num_perfab = nullptr;  // a number: a text with a battle_pain_num
  bool show_pain_num = true;                                   // the settings' switch, read when the battle starts
  int32_t pain_num_count = 0;                                  // hits shown or counted since the battle started

  static constexpr float merge_seconds = 0.25f;
  static constexpr size_t most_pain_nums = 200;

  const char* type_name() const override { return "battle_pain_nums"; }
  void awake() override;
  void reflect(platform::reflector& r) override;

  // A hit of `amount` on `target` (a critical one when `crit`).
  void show_hit(platform::game_object& target, float amount, bool crit);
  // The numbers on screen now.
  size_t shown_count() const;

 private:
  struct shown_pain {
    platform::object_ref<platform::game_object> target;
    platform::object_ref<platform::game_object> number;
    double at = 0;      // game time of its last hit
    float total = 0;    // damage it shows
    bool crit = false;  // any of its hits was critical
    int32_t slot = 0;   // 0 centre, 1 right, 2 left of the target
  };
  bool merge(platform::game_object& target, float amount, bool crit);
  platform::game_object* take();
  platform::game_object* oldest_shown();
  std::vector<shown_pain> shown_;
  platform::ring_queue<platform::object_ref<platform::game_object>> parked_;
  size_t made_ = 0;
};
