#pragma once
#include <cstdint>
#include <vector>

#include "combat/arm.hpp"
#include "platform/object_ref.hpp"

// A summoning weapon: each attack calls up units of summon record `summon_id` next to the wielder
// (the wolf horn, summon 1, up to two at a time within its limit), one every 0.5 s. A summon blocks
// the weapon (timer -1,000,000) until the wielder's step re-arms it, which it does while fewer than
// `max_summon_num` units live. Units leave the list when they die; the wielder's death (or
// dismissal) takes them all.
class summon_arm : public arm {
 public:
  const platform::object_template* summon_perfab = nullptr;  // the summoned unit
  platform::vec3 summon_position{};                          // where units appear, relative to the wielder
  int32_t summon_id = 0;                                     // summon record given to each unit
  int32_t max_summon_num = 0;                                // most units alive at once
  std::vector<platform::object_ref<creature>> summon_list;   // living units it summoned

  void to_attack(platform::vec2 t, creature& this_creature) override;
  // The summoning sequence: num units, 0.5 s apart.
  platform::sequence summon_ie(platform::vec2 t, platform::object_ref<creature> this_creature, int32_t num);
  void install(const game_library::arm_textasset& r) override;

  const char* type_name() const override { return "summon_arm"; }
  void reflect(platform::reflector& r) override;

  static constexpr float blocked_timer = -1000000;  // set by each summon: no summoning until re-armed
  // Ours: units in the list that still exist.
  int32_t living_summons() const;
  // Ours: the wielder's step calls this after the trigger: the timer goes back to 0 while the list
  // has room and the weapon is blocked.
  void re_arm();
  // Ours: destroys every unit in the list (the wielder died or was dismissed).
  void destroy_summons();
  // Ours: the unit leaves the list (its death).
  void forget(const creature& unit);
  // Ours: destroys the summons of c's weapon, when it is a summoning weapon.
  static void destroy_summons_of(creature& c);
};
