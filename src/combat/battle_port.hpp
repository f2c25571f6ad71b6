#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/enums.hpp"
#include "data/zengyi.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "session/hit_event.hpp"

class creature;
namespace platform {
struct object_template;
}  // namespace platform

// The battle's kinds of hit_event.
namespace battle_hit {
enum kind : int32_t {
  hp_damage = 0,    // a hit took `amount` hp (after the shield) from `target`
  kill_reward = 1,  // `target` died and pays `amount` gold
};
}  // namespace battle_hit

// The hero who leads the battle, as the creatures' rules read it.
struct battle_leader {
  int32_t select_hero = -1;  // hero id (0 to 3); -1 outside a battle
  int32_t hero_level = 0;    // that hero's saved level
  float blood_price = 0;     // health the third hero's creatures pay per attack (the battle's hero_values[0])
};

// The battle as its creatures, weapons and projectiles see it: the two sides, the templates they make,
// the gold, the soldier talents taken, the nearest-creature lookup and the battle-wide modifiers. The
// battle manager implements it and becomes the current port when it starts; outside a battle the
// current port is this class itself, which holds nothing, makes nothing and ignores what it is told
// (as Box2D's world knows its listener only through b2ContactListener).
class battle_port {
 public:
  using side_list = std::vector<platform::object_ref<creature>>;
  using template_list = std::vector<const platform::object_template*>;

  virtual ~battle_port() = default;

  // The running battle's port, or the empty one outside a battle.
  static battle_port& current();
  // The battle makes itself current when it starts and steps back (nullptr) when it ends.
  static void set_current(battle_port* port);
  // Entry `index` of `list`; throws naming what is missing (`what`: "projectile", "soldier", ...).
  static const platform::object_template& template_at(const template_list& list, int32_t index, const char* what);

  // The two sides: the player's (base, hero, soldiers, summons) and the attackers.
  virtual const side_list& player_side() const;
  virtual const side_list& enemy_side() const;
  virtual void join_player_side(creature& /*c*/) {}
  virtual void join_enemy_side(creature& /*c*/) {}
  virtual void leave_sides(const creature& /*c*/) {}

  // Templates: weapons and projectiles by weapon id, the bullet impact, the explosion, firing sounds.
  virtual const template_list& arm_templates() const;
  virtual const template_list& launcher_templates() const;
  // Later shots of weapon `to` fly as weapon `from`'s projectile (nothing when either is missing).
  virtual void share_launcher(int32_t /*to*/, int32_t /*from*/) {}
  virtual const platform::object_template* impact_template() const { return nullptr; }
  virtual const platform::object_template* explosion_template() const { return nullptr; }
  virtual const std::vector<std::string>& attack_clips() const;
  // Makes soldier `id` (player team) or enemy `id` (any other team) at `p` with weapon `arm_id`; a
  // false `remove_maxmannum` keeps a soldier's death from giving back a population place.
  virtual creature* creat_creature(int32_t /*id*/, game_library::creature_team /*c*/, platform::vec2 /*p*/,
                                   int32_t /*arm_id*/, bool /*remove_maxmannum*/) {
    return nullptr;
  }

  // A hit (or a kill's reward) for the readers after the step: the dummy's report, the gold.
  virtual void record_hit(hit_event /*e*/) {}

  // Gold and population.
  virtual void add_glod_coin(int32_t /*value*/) {}  // negative spends
  virtual void add_started_soldier() {}             // a creature of the player's side started
  virtual int32_t started_soldiers() const { return 0; }
  virtual void free_population_place() {}  // a counted soldier died

  // Soldier talents taken in this battle.
  virtual bool has_soldier_deskill(int32_t /*id*/) const { return false; }
  // While the battle's target round runs: the target of a creature of team `searcher` standing at
  // `here` (null for none), from the side it searches indexed once for the round; false outside the
  // round, where the creature walks the side list itself.
  virtual bool round_target(platform::vec2 /*here*/, game_library::creature_team /*searcher*/,
                            creature*& /*out*/) const {
    return false;
  }
  // Up to `count` creatures of team `c`, nearest first, each closer than 100 units; never the asker.
  virtual void get_nearest_creature(platform::vec2 /*position*/, game_library::creature_team /*c*/, int32_t /*count*/,
                                    std::vector<creature*>& out) const {
    out.clear();
  }

  // Battle-wide modifiers and rules.
  virtual game_library::zengyi& player_side_zengyi() { return unused_zengyi_; }  // the player's side's shared one
  virtual battle_leader leader() const { return {}; }
  virtual uint32_t beam_layer() const { return 0; }  // layer mask beam weapons cast against
  // Ours: the obstacles a creature must see its target past before it stands to fight (it walks on
  // round them otherwise); 0: it stands once the target is in reach.
  virtual uint32_t clear_line_layer() const { return 0; }
  virtual void base_fallen() {}  // the player's base is destroyed: the battle is lost

 private:
  game_library::zengyi unused_zengyi_;  // what summons outside a battle share
};
