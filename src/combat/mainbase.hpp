#pragma once

#include "combat/creature.hpp"

// The player's base at the world origin: its loss ends the battle. It never moves or attacks; side
// bonuses never apply to it.
class mainbase : public creature {
 public:
  void dead_trigger() override;  // the battle stops, the back-to-menu button shows

  const char* type_name() const override { return "mainbase"; }
  void start() override;
  void update() override;        // death check and bars only
  void fixed_update() override;  // nothing
  void reflect(platform::reflector& r) override;

  // Takes the selected hero's index; fresh bonus records; heroes 0 to 3 give it 200 hp.
  void hero_start();
};
