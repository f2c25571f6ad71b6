#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/buff.hpp"
#include "data/enums.hpp"
#include "data/zengyi.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"

class arm;
class creature;
namespace platform {
class rigidbody2d;
class animator;
class nav_agent;
class game_object;
}  // namespace platform

// What a hit needs of its attacker. Shots and blasts keep one, so a hit still lands after the
// attacker is gone (a dead enemy's blast, a shot of a soldier that died in flight): while the
// attacker exists its current values are read, afterwards the last ones taken stand.
struct hit_source {
  platform::object_ref<creature> attacker;                               // the attacker while it exists
  game_library::creature_team team = game_library::creature_team::none;  // the attacker's side
  bool has_arm = false;                                                  // it wields a weapon
  int32_t arm_id = -1;                                                   // that weapon's row; -1 none
  ::arm_type arm_type = ::arm_type::none;                                // that weapon's family
  float final_attack = 0;                                                // weapon damage with the wielder's bonuses
  float final_crit = 0;                                                  // critical multiplier
  float final_critpro = 0;                                               // critical chance (0..1)
  float final_speed = 0;                                                 // projectile speed, units per second
  int32_t final_throughnum = 0;                                          // creatures a shot passes through
  float during_time = 0;                                                 // projectile lifetime, seconds
  bool is_flamethrower = false;                                          // flame hits deal a tenth
  bool is_ordinary_gun = false;                                          // the gun family (the freezing talent)
  bool keeps_pierce_damage = false;                                      // a sniper rifle: no loss through pierces
};

// A combatant of the defense battle: the hero, soldiers, summons, enemies, the dummy and the base.
// It carries its stats, hp and shield, the side's shared bonus record and its own, timed buffs,
// one weapon and its target. Per frame: death check, bars, aiming. Per fixed step: movement,
// weapon use, buffs. The damage routine, kill rewards, knock-back, hit flash and target search
// belong here too.
class creature : public platform::behaviour {
 public:
  int32_t id = 0;             // row in its kind's table; the base takes the hero's index, the dummy -1
  int32_t arm_id = -1;        // row of the weapon in the weapon table; -1 none
  std::string creature_name;  // display name from the record
  bool can_find = true;       // target searches may pick it
  game_library::zengyi* public_zengyi = &unshared_zengyi;                // the side's shared bonuses (not owned)
  game_library::zengyi private_zengyi;                                   // its own bonuses
  platform::object_ref<arm> now_arm;                                     // the weapon (a child object)
  int32_t find_rank = 0;                                                 // targeting priority, highest searched first
  game_library::creature_team team = game_library::creature_team::none;  // side
  game_library::world_type world_type = game_library::world_type::science;        // science or magic
  game_library::race race = game_library::race::none;                             // slime marks the slime family
  game_library::soldier_type soldier_type = game_library::soldier_type::soldier;  // soldier class
  float hp = 0;                                                                   // current hit points
  float max_hp = 0;                                                               // maximum hp before bonuses
  float move_speed = 0;                                       // movement before bonuses (units per second x 20)
  float shield = 0;                                           // absorbed before hp
  float recovery = 0;                                         // regeneration per second before bonuses
  std::vector<game_library::buff> buff_list;                  // running timed buffs
  bool is_attack_effect = false;                              // the red hit flash is running
  std::string attack_effect_audio;                            // hit sound of the template; nothing plays it
  platform::object_ref<creature> target;                      // what it fights, or none
  platform::rigidbody2d* this_r = nullptr;                    // own body (looked up at start)
  platform::animator* this_a = nullptr;                       // own animation controller (looked up at start)
  platform::nav_agent* this_n = nullptr;                      // own path agent, which also takes the destination
  platform::object_ref<platform::game_object> hp_slider;      // the hp bar
  int32_t hp_slider_dir = 1;                                  // facing: 1 right, -1 left
  platform::object_ref<platform::game_object> shield_slider;  // the shield bar
  platform::object_ref<platform::game_object> change_bullet_ui_gameobject;  // shown while reloading
  bool can_change_bullet = true;                                            // no reload is running
  bool is_near_target = false;  // the last body contact was with the target (melee weapons)
  bool is_repel = false;        // a knock-back is running

  // Ours: the record public_zengyi points at until the manager gives the side's (the base keeps it).
  game_library::zengyi unshared_zengyi;
  // Ours: the weapon is a sniper rifle by the Chinese weapon table's name of its row, whatever the
  // language, so pierced creatures take its full damage.
  bool arm_keeps_pierce_damage = false;
  // Ours: the hero aims by hand (right stick or mouse) and is always in range; its step sets the
  // direction before calling arm_attack.
  bool aims_by_hand = false;
  platform::vec2 hand_aim_direction{};

  // Virtual operations, in this order.
  virtual void dead_trigger() {}  // what a kind does when it dies
  virtual void find_target();
  virtual void arm_attack();
  virtual void arm_rotate();
  // The weapon's angle for an aim v; the creature's mirroring turns it the rest of the way.
  static float weapon_angle(platform::vec2 v);
  virtual void repel(float attack, platform::vec2 direction);
  // Ours: after the step, a hit of that step took `h` hp (after the shield) from this creature.
  virtual void took_hp_damage(float /*h*/) {}

  const char* type_name() const override { return "creature"; }
  void update() override;        // death check, bars, aiming
  void fixed_update() override;  // movement, weapon, buffs
  void on_collision_enter(platform::collision2d& c) override;
  void on_destroy() override;  // leaves its side's list, whatever ended it
  void reflect(platform::reflector& r) override;

  // Ours: the attacker kind that stays unseen (and cannot be targeted) until something is near it.
  static bool hides_until_near(game_library::creature_team team, int32_t id) {
    return team == game_library::creature_team::enemy && id == 1;
  }

  // Stats with both bonus records, read fresh at every use.
  float final_maxhp() const;
  float final_movespeed() const;
  float final_recovery() const;

  // Hp and shield.
  void add_hp(float value);  // no clamp here; the per-frame bars cut hp back to final_maxhp
  void recovery_all_hp();
  void add_shield(float value);      // capped at final_maxhp
  float remove_shield(float value);  // returns the part the shield could not take

  // Installs row `arm_id` of the weapon table into now_arm; nothing when arm_id < 0.
  void set_arm_value(int32_t arm_id);
  void dead();
  void buff_run();
  void move();
  void set_hp_shield_slider_position();
  platform::sequence change_bullet();  // the reload
  void set_animation_bool_false(const std::string& s, float timer);

  // Combat.
  // One hit; through_num counts the creatures the shot passed through before this one; _attack 0
  // takes the damage from the attacker's weapon.
  static void pain(const hit_source& attacker, creature& target, int32_t through_num, float _attack);
  static void pain(creature& attacker, creature& target, int32_t through_num, float _attack);
  static void pain_target_dead(const hit_source& attacker, creature& target);
  void start_attack_effect();

  // Ours: what a hit of this creature needs, taken now (shots and blasts keep it).
  hit_source hit_snapshot();
  // Ours: the soldier talent `id` was chosen in this battle.
  static bool has_soldier_deskill(int32_t id);

 protected:
  // The common start of every kind: body, animation controller, path agent.
  void creature_start();
  // Makes the weapon object of arm_id as a child, installs the record and wires a melee weapon.
  void creat_arm_object();
  // Leaves players or enemys (every entry of this creature, and entries of gone ones).
  void remove_from_side_list();
  // Mirrors the creature (and its bars) to face left or right.
  void face(bool left);

 private:
  platform::sequence repel_sequence(float attack, platform::vec2 direction);
  platform::sequence attack_effect();
  platform::sequence animation_bool_false(std::string s, float timer);
  void bar_position(platform::game_object& bar, float r);
  void stealth_rule(float d);
  // Ours: no obstacle of the battle's clear-line layer between the creature and `there` (`d` away).
  bool line_clear_to(platform::vec2 there, float d) const;
};
