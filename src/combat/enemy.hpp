#pragma once
#include <cstdint>
#include <vector>

#include "combat/creature.hpp"
#include "data/enums.hpp"

// An attacker of the defense battle: reads its enemy record, joins `enemys`, walks to its target
// and fights with its weapon. Some kinds split or explode when they die; bosses are never knocked
// back.
class enemy : public creature {
 public:
  int32_t reward_money = 0;                                                  // gold paid when it dies
  game_library::enemy_type enemy_type = game_library::enemy_type::ordinary;  // ordinary or boss
  int32_t quanzhi = 0;                                                       // wave weight class
  bool is_17_freezing_bullet = false;                                        // the freezing talent slowed it already
  bool is_19_baolie_bullet = false;  // its death granted the explosive-bullets buff already

  void dead_trigger() override;
  void repel(float attack, platform::vec2 direction) override;  // bosses stand firm

  const char* type_name() const override { return "enemy"; }
  void start() override;
  void reflect(platform::reflector& r) override;

  // Reads enemy row `id` and joins `enemys`.
  void set_base_value();
  // A blast of `attack` at its place, owned by this enemy (it hurts the player's side).
  void dead_bomb(float attack);

  // Ours: the kinds the slime boss splits into: slime, not a boss, and no "小" in the name of the
  // Chinese table's row of the same id (the rule must not change with the language).
  static std::vector<int32_t> slime_split_candidates();
  // Ours: the kinds a kind's death can bring onto the field (its split; the slime king's candidates),
  // as dead_trigger makes them; empty for a kind that does not split.
  static std::vector<int32_t> split_kinds(int32_t id);
  // Ours: kinds whose death is a blast that hurts the player's side.
  static bool bursts_on_death(int32_t id) { return id == 7 || id == 8; }

 private:
  void split(int32_t child_id, int32_t child_arm_id);
  void slime_split();
};
