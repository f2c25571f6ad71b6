#pragma once
#include <vector>

#include "combat/arm.hpp"
#include "platform/object_ref.hpp"

class thunder_script;

// Chain lightning: from the wielder to the nearest enemy within 100 units, from there to the second
// nearest, and so on, as many as the weapon's pierce (with bonuses). Every linked creature takes a
// fiftieth of the weapon's own damage a step (critical hits apply), so `attack` a second while the
// target stays in range. Link objects are made when first needed, reused, hidden when not needed
// and destroyed with the weapon.
class thunder_chain : public arm {
 public:
  const platform::object_template* thunder_perfab = nullptr;          // one lightning link
  std::vector<platform::object_ref<creature>> target_transform;       // the chain: the wielder, then each link's end
  std::vector<platform::object_ref<thunder_script>> thunder_scripts;  // link objects made so far

  void to_attack(platform::vec2 t, creature& this_creature) override;
  void stop_attack() override;  // hides every link

  const char* type_name() const override { return "thunder_chain"; }
  void on_destroy() override;  // the links go with the weapon
  void reflect(platform::reflector& r) override;

 private:
  void show_link(thunder_script& s, bool show);

  std::vector<creature*> nearest_;  // the search's answer, kept so a strike allocates nothing
};
