#pragma once
#include <cstdint>
#include <functional>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"

namespace platform {
class rect_transform;
class camera;
}  // namespace platform

// One floating damage number of the battle: it rises over the creature it belongs to for half a
// second of game time; a critical one is red, rises twice as fast and grows. When its time is up it
// goes back to whoever showed it (`on_done`), or is destroyed when nobody takes it back.
class battle_pain_num : public platform::behaviour {
 public:
  platform::object_ref<platform::game_object> target;   // the creature the number belongs to
  float y = 0;                                          // height above the target, world units
  bool is_crit = false;                                 // a critical hit
  platform::vec3 position{};                            // the target's last known world position
  platform::vec2 offset{};                              // world units beside the target (numbers stand apart)
  std::function<void(platform::game_object&)> on_done;  // takes the number back when its time is up

  static constexpr float life_seconds = 0.5f;
  static constexpr float rise_per_step = 0.04f;  // world units a fixed step (crits twice this)

  const char* type_name() const override { return "battle_pain_num"; }
  void start() override;
  void fixed_update() override;
  void update() override;
  void reflect(platform::reflector& r) override;

  // Shows the number afresh over `on` for another half second.
  void show(platform::game_object& on, bool crit);
  bool showing() const { return shown_; }

 private:
  void place();
  double due_ = 0;           // game time at which it leaves
  int64_t shown_step_ = -1;  // fixed step it was shown during: it rises from the next one
  bool shown_ = false;
};
