#pragma once
#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"

// How a blast looks, on the blast's object: while it still falls (a bomb dropped from above) the
// bomb is shown and the burst hidden; once it explodes, or when it explodes where it appears, the
// burst shows (and grows from that moment) and the bomb is gone.
class falling_bomb_look : public platform::behaviour {
 public:
  platform::object_ref<platform::game_object> bomb;   // the falling bomb's picture
  platform::object_ref<platform::game_object> burst;  // the explosion's picture

  const char* type_name() const override { return "falling_bomb_look"; }
  void update() override;
  void reflect(platform::reflector& r) override;
};
