#pragma once
#include "platform/behaviour.hpp"

// The health bar under the character (the settings tab's switch, on by default): its first child
// shrinks towards the left end as health goes, and the bar keeps reading left to right when the
// character turns to aim the other way.
class survivor_hp_bar : public platform::behaviour {
 public:
  float shown_fill = 1;  // share of the bar filled, 0 to 1

  const char* type_name() const override { return "survivor_hp_bar"; }
  void start() override;
  void update() override;
  void reflect(platform::reflector& r) override;
};
