/*
 * Keeps the running sums of one survival run and hands them out again as totals and labelled
 * entries. Amounts and kinds that cannot be counted are dropped on entry, so one broken value
 * cannot spoil a sum. Writing and reading damage both go through slot, which alone ties an enum
 * value to its field.
 */
#include "survivor/survivor_run_stats.hpp"

#include <cmath>

#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "survivor/survivor_mode_manager.hpp"

survivor_run_stats* survivor_run_stats::of(const survivor_mode_manager* m) { return m ? m->run_stats() : nullptr; }

// Values without a case land in the gun's field, so the reference is valid for any input.
double& survivor_run_stats::slot(damage_source s) {
  damage_sources& d = damage_by_source;
  switch (s) {
    case damage_source::crit_fan: return d.crit_fan;
    case damage_source::death_burst: return d.death_burst;
    case damage_source::reload_kill: return d.reload_kill;
    case damage_source::drones: return d.drones;
    case damage_source::spiders: return d.spiders;
    case damage_source::summon_ram: return d.summon_ram;
    case damage_source::burning: return d.burning;
    case damage_source::blasts: return d.blasts;
    default: return d.weapon;
  }
}

// The cast lets a const reader reuse slot; the value is only copied out.
double survivor_run_stats::damage(damage_source s) const { return const_cast<survivor_run_stats*>(this)->slot(s); }

// A hit that heals (a negative or broken amount) is not damage.
void survivor_run_stats::add_damage(damage_source s, float amount) {
  // A NaN added once would stay in the sum for good.
  if (std::isfinite(amount) && amount > 0) slot(s) += amount;
}

void survivor_run_stats::add_kill(int32_t kind) {
  // Kinds 0 to 6 count; -1 or 7 would index outside the array.
  if (kind >= 0 && kind < kind_count) ++kills_by_kind[static_cast<size_t>(kind)];
}

void survivor_run_stats::add_damage_taken(float amount) {
  if (std::isfinite(amount) && amount > 0) damage_taken += amount;
}

double survivor_run_stats::total_damage() const {
  double t = 0;
  for (auto& [s, d] : sources()) t += d;
  return t;
}

int32_t survivor_run_stats::total_kills() const {
  int32_t t = 0;
  for (int32_t k : kills_by_kind) t += k;
  return t;
}

std::vector<std::pair<damage_source, double>> survivor_run_stats::sources() const {
  std::vector<std::pair<damage_source, double>> out;
  // source_count has to match the enum: if it were 8, blasts would be missing here and in
  // total_damage.
  for (int32_t i = 0; i < source_count; ++i) {
    const auto s = static_cast<damage_source>(i);
    out.emplace_back(s, damage(s));
  }
  return out;
}

std::string survivor_run_stats::source_key(damage_source s, int32_t weapon) {
  switch (s) {
    // Weapon 3 gives "weapon_3"; the other cases ignore the id.
    case damage_source::weapon: return "weapon_" + std::to_string(weapon);
    case damage_source::crit_fan: return "crit_fan";
    case damage_source::death_burst: return "death_burst";
    case damage_source::reload_kill: return "reload_kill";
    case damage_source::drones: return "drones";
    case damage_source::spiders: return "spiders";
    case damage_source::summon_ram: return "summon_ram";
    case damage_source::burning: return "burning";
    case damage_source::blasts: return "blasts";
  }
  return "unknown";
}

void survivor_run_stats::reflect(platform::reflector& r) {
  r.field("damage_by_source", damage_by_source);
  r.field("kills_by_kind", kills_by_kind, platform::counter_range);
  r.field("damage_taken", damage_taken);
  r.field("exp_gathered", exp_gathered, platform::counter_range);
  r.field("level_times", level_times);
}
