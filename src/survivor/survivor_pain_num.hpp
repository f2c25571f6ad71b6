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

// A floating damage number: rises above the body it belongs to for half a second of game time;
// critical numbers are red, rise twice as fast and grow. Numbers are reused: when its time is up a
// number goes back to whoever showed it (`on_done`), or is destroyed when nobody takes it back.
class survivor_pain_num : public platform::behaviour {
 public:
  platform::object_ref<platform::game_object> target_transform;  // the body the number belongs to
  platform::object_ref<platform::rect_transform> rt;             // own screen placement
  platform::object_ref<platform::camera> mc;                     // main camera
  float y = 0;                                                   // height above the target, world units
  bool is_crit = false;                                          // critical hit
  platform::vec3 position{};                                     // the target's last known world position
  platform::vec2 offset{};  // world units beside the target, so numbers on one target stand apart
  std::function<void(platform::game_object&)> on_done;  // takes the number back when its time is up

  static constexpr float life_seconds = 0.5f;

  const char* type_name() const override { return "survivor_pain_num"; }
  void awake() override;
  void start() override;
  void fixed_update() override;
  void update() override;
  void reflect(platform::reflector& r) override;

  // Shows the number afresh over `target` for another half second.
  void show(platform::game_object& target, bool crit);

 private:
  void begin();
  void place();
  platform::vec2 parent_corner_{};  // lower-left corner of the HUD on the screen
  double due_ = 0;                  // game time at which it leaves
  int64_t shown_step_ = -1;         // fixed step it was shown during: it rises from the next one
  bool shown_ = false;
};
