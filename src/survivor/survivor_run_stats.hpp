#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.hpp"

class survivor_mode_manager;

// Where a hit on a monster came from.
enum class damage_source : int32_t {
  weapon,       // the character's gun
  crit_fan,     // the three extra shots of a crit (talent 0)
  death_burst,  // the shards of a dying monster (talent 2)
  reload_kill,  // the monster a reload slays (talent 3)
  drones,       // drone shots
  spiders,      // spider bites
  summon_ram,   // a summon touching a monster (talent 34)
  burning,      // burn ticks
  blasts,       // the experience shockwave (talents 39, 40)
};

// What one run has done so far: damage dealt by source, kills by monster kind, damage taken,
// experience gathered and when each level was reached. It sits beside the run manager and only
// counts; nothing in the run reads it back.
class survivor_run_stats : public platform::behaviour {
 public:
  // Damage dealt to monsters, by where it came from (health taken off, overkill included).
  struct damage_sources {
    double weapon = 0, crit_fan = 0, death_burst = 0, reload_kill = 0, drones = 0, spiders = 0, summon_ram = 0,
           burning = 0, blasts = 0;

    template <class Self, class F>
    static void visit(Self& s, F&& f) {
      f("weapon", s.weapon);
      f("crit_fan", s.crit_fan);
      f("death_burst", s.death_burst);
      f("reload_kill", s.reload_kill);
      f("drones", s.drones);
      f("spiders", s.spiders);
      f("summon_ram", s.summon_ram);
      f("burning", s.burning);
      f("blasts", s.blasts);
    }
  };
  static constexpr int32_t source_count = 9;
  static constexpr int32_t kind_count = 7;  // monster kinds 0 to 6

  damage_sources damage_by_source;
  std::array<int32_t, kind_count> kills_by_kind{};
  double damage_taken = 0;         // health lost to monster hits
  int32_t exp_gathered = 0;        // experience points picked up
  std::vector<float> level_times;  // game seconds at which level 1, 2, ... was reached

  const char* type_name() const override { return "survivor_run_stats"; }
  void reflect(platform::reflector& r) override;

  // The counter beside the run manager, or null (a run without one counts nothing).
  static survivor_run_stats* of(const survivor_mode_manager* m);

  void add_damage(damage_source s, float amount);
  void add_kill(int32_t kind);
  void add_damage_taken(float amount);
  void add_exp() { ++exp_gathered; }
  void level_reached(float seconds) { level_times.push_back(seconds); }

  double damage(damage_source s) const;
  double total_damage() const;
  int32_t total_kills() const;
  // The key of a source in the run's summary: "weapon_<id>" for the gun, else the source's name.
  static std::string source_key(damage_source s, int32_t weapon);
  // Every source with its damage, in the order of the enum.
  std::vector<std::pair<damage_source, double>> sources() const;

 private:
  double& slot(damage_source s);
};
