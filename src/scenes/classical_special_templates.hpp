#pragma once
#include <array>
#include <vector>

#include "platform/object_template.hpp"

// The templates of the battle's special weapons with their editor values: the beams (5, 26), the
// cluster bomb (10), the shell guns (11, 27) and their shells, the healing spell (13), the summoning
// staff and horn (18, 19) with the two summoned units, the guided missile (21) and the chain
// lightning (23) with its link. Built once and never changed. The battle adds them to the lists it
// hands the manager with add_to().
struct classical_special_templates {
  static constexpr int arm_count = 39;
  static constexpr std::array<int, 10> arm_ids{5, 10, 11, 13, 18, 19, 21, 23, 26, 27};
  static constexpr std::array<int, 2> shell_ids{11, 27};
  // The units the staff (summon 0, an untargetable spirit) and the horn (summon 1, wolves) call.
  static constexpr int summon_count = 2;

  std::array<platform::object_template, arm_count> arms;        // weapon objects by weapon id (the ten above)
  std::array<platform::object_template, arm_count> launchers;   // projectiles by weapon id (the shells)
  std::array<platform::object_template, summon_count> summons;  // summoned units by summon id
  platform::object_template thunder_link;                       // one lightning link of the chain
  platform::object_template heal_glow;                          // shown on an ally the healing spell mends

  static const classical_special_templates& get();

  // Puts the weapon and shell templates into the manager's lists by weapon id (the lists grow to
  // the weapon count when shorter); entries of other weapons stay as they are.
  void add_to(std::vector<const platform::object_template*>& arm_list,
              std::vector<const platform::object_template*>& launcher_list) const;

 private:
  classical_special_templates();
};
