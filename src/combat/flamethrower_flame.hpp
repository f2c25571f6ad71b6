#pragma once
#include <cstdint>
#include <vector>

#include "combat/creature.hpp"
#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"

class flamethrower;
namespace platform {
class collider2d;
}

// One flame of a flamethrower (a child of the weapon, shown only while it fires). Every 0.1 s each
// creature inside takes a tenth of the weapon's damage, once for every collider it is inside with.
class flamethrower_flame : public platform::behaviour {
 public:
  platform::object_ref<creature> this_creature;             // owner: the creature among its parents
  platform::object_ref<flamethrower> arm;                   // the owner's weapon
  std::vector<platform::object_ref<creature>> target_list;  // creatures inside, once per touching collider
  int32_t timer = 0;                                        // steps since the last burn

  // Ours: a burn every this many steps (0.1 s).
  static constexpr int32_t burn_steps = 5;

  const char* type_name() const override { return "flamethrower_flame"; }
  void start() override;
  void fixed_update() override;
  void on_trigger_enter(platform::collider2d& other) override;
  void on_trigger_exit(platform::collider2d& other) override;
  void reflect(platform::reflector& r) override;

 private:
  void find_owner();
  void burn();
};
