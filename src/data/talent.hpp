#pragma once
#include <cstdint>

// The survival mode's level-up talents, by the id column of the talent table (whose name and info
// texts are data; what each id does is fixed by the code). Unscoped so an id mixes with the int
// lists it lives in: the offer pool, the player's taken talents, the save.
namespace game_library::talent {

enum id : int32_t {
  crit_fan_shot = 0,               // a crit may fire three extra shots in a fan
  pierce_keeps_damage = 1,         // a shot passing a monster keeps 1.1x its damage, not 0.8x
  death_burst = 2,                 // a dying monster bursts into three shards
  reload_kills_monster = 3,        // each reload slays one random monster
  crit_or_nothing = 4,             // crit chance up, crits 2.5x, non-crits deal nothing
  free_shot_chance = 5,            // a shot may use no round
  hp_regen = 6,                    // health comes back slowly
  attack_plus_two = 7,             // attack +2
  heavy_rounds = 8,                // attack up, spread wider
  armor_piercer = 9,               // attack down, pierce up
  big_bullets = 10,                // bullets 25% larger
  last_round_bonus = 11,           // the shot that empties the magazine deals 1.5x
  burning_hits = 12,               // hits set monsters on fire
  contact_armor = 13,              // contact damage taken -10
  hotter_burn = 14,                // burning deals 4, not 3
  longer_burn = 15,                // burning lasts 6 s, not 3 s
  rapid_fire = 16,                 // attack speed and crit damage up
  robust_body = 17,                // maximum health +30% and healed by as much
  wider_pickup = 18,               // pickup circle +0.5
  light_gear = 19,                 // pickup circle smaller, moving faster
  second_choice = 20,              // every level-up offers a second talent, at a cost
  toughness = 21,                  // faster, damage taken x0.9
  fast_bullets = 22,               // attack speed and bullet speed up
  spider_nest = 23,                // kills may call a spider
  long_lived_summons = 24,         // summons last longer, attack down
  pain_resonance = 25,             // each hit taken speeds up the summons
  drone = 26,                      // a drone circles the player
  drone_triple_burst = 27,         // drones fire volleys of three
  drone_upgrade = 28,              // drone damage up, fire interval down
  drone_crit = 29,                 // drones can crit
  drone_back_shot = 30,            // each drone shot also fires backwards
  extra_drone = 31,                // another drone
  drone_overclock = 32,            // drones circle and fire faster
  drone_power_surge = 33,          // drone damage up while maximum health is above 150
  summon_ram = 34,                 // a summon touching a monster hits it
  unyielding = 35,                 // monster hits leave 1 health; long low health kills
  low_hp_speed = 36,               // faster while maximum health is below 100
  second_life = 37,                // one rise after a death within 300 s
  perfect_crit = 38,               // crit chance 0.15 and crits 3x, whatever else
  stronger_shockwave = 39,         // pickup circle up, the experience shockwave deals 15
  experience_shockwave = 40,       // picking up experience hurts nearby monsters
  vulnerability_aura = 41,         // monsters in the pickup circle take 20% more damage
  slowing_aura = 42,               // monsters in the pickup circle move 20% slower
  longer_invulnerability = 43,     // invulnerability after a hit +0.5 s
  summon_kills_call_spiders = 44,  // kills by summons may call spiders too
  hard_shell = 45,                 // damage from runners halved (the heavy's own talent)
  more_spiders = 46,               // spider limit +4
  spider_chance_up = 47,           // spider call chance 60%, not 40%
  experience_pull = 48,            // a shot touching an experience orb sends it to the player
};

}  // namespace game_library::talent

// The defense battle's soldier talents, by the id column of the soldier talent table (names, rarities
// and texts are data; what each id does is fixed by the code). Unscoped like the survival's, for the
// same reason: the pools and the list of talents taken are int lists.
namespace game_library::soldier_talent {

enum id : int32_t {
  quick_fire = 0,             // the side's attack speed +10%
  firepower = 1,              // the side's attack +10%
  fortitude = 2,              // the side's maximum health +10%
  armor_piercing = 3,         // the side's pierce +1
  spoils = 4,                 // a dying enemy may drop 2 more gold (5%)
  lethal_blow = 5,            // the side's crit damage +15%
  piercing_barrage = 6,       // the side's pierce +10, attack -30%
  all_round_boost = 7,        // attack +10%, crit damage +10%, crit chance +10%
  marksman = 8,               // crit damage +30%, crit chance +10%
  bloodthirst = 9,            // a kill may heal 5% of the killer's maximum health (10%)
  extended_magazine = 10,     // light weapons' magazines +5
  heavy_belt = 11,            // heavy weapons' magazines +2
  special_ammo = 12,          // special weapons' magazines +1
  high_velocity_rounds = 13,  // the side's bullet speed +20%
  practiced_reload = 14,      // reloads 0.1 s shorter
  investment = 15,            // 10% interest on the gold at every wave end
  steady_aim = 16,            // spread 3 degrees narrower
  freezing_rounds = 17,       // a gun's first hit slows an enemy by 10% for good
  berserk_rounds = 18,        // a kill may grant berserk rounds (5%)
  explosive_rounds = 19,      // a kill may grant explosive rounds (15%)
  shield_charge = 20,         // everyone on the field gains 5 shield now
  energy_conversion = 21,     // a hit may give the attacker as much shield (5%)
  last_stand = 22,            // a fallen soldier gives every ally 5 shield
  fast_reload = 23,           // reloads 0.5 s shorter
};

}  // namespace game_library::soldier_talent
