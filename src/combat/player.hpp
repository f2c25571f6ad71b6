#pragma once
#include <array>

#include "combat/creature.hpp"
#include "platform/object_template.hpp"

class battle_port;

// A soldier of the player's side: reads its soldier record, joins `players`, takes the passives of
// the battle's hero, walks to its target and fights. Its death may help or hurt the others.
class player : public creature {
 public:
  const platform::object_template* solider_dead_effect = nullptr;  // shown where it dies (optional)
  bool remove_maxmannum = true;                                    // it holds one place of the population cap
  std::array<bool, 5> hero_bool{};  // [0]: the first hero's low-health attack bonus is on

  void dead_trigger() override;
  virtual void set_base_value();  // reads soldier row `id` and joins `players`

  const char* type_name() const override { return "player"; }
  void start() override;
  void fixed_update() override;  // the creature step, then hero_run
  void reflect(platform::reflector& r) override;

  void hero_start();  // the hero's passives on this soldier
  void hero_run();    // the first hero's low-health attack bonus
  // Ours: takes back what this soldier added to the side's shared bonuses under the third hero; a
  // dismiss calls it, since a dismissed soldier does not die.
  void remove_hero_shared_bonus();

 private:
  void hero0_start();
  void convert_to_shell_launcher(battle_port& b, arm& a);
  void hero3_dead();
  void add_hero_shared_bonus(battle_port& b, int sign);
};
