#pragma once
#include "platform/behaviour.hpp"

// The reload bar above the player: its first child shrinks towards the left end as the reload runs.
class survivor_mode_change_bullet : public platform::behaviour {
 public:
  float timer = 0;      // seconds of reload left
  float max_value = 0;  // the bar's full length in seconds (taken from the first reload)

  const char* type_name() const override { return "survivor_mode_change_bullet"; }
  void start() override;
  void fixed_update() override;
  void update() override;
  void reflect(platform::reflector& r) override;

  // Share of the bar still shown, 0 to 1.
  float fill() const;
};
