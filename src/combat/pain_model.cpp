/*
 * Keeps running totals of the damage a test dummy takes and writes them into a text. Hits add to
 * the totals through count_pain(), while the fixed step advances both timers, refreshes the text
 * and clears the totals after a quiet spell.
 */
#include "combat/pain_model.hpp"

#include <cstdio>
#include <string>

#include "combat/battle_port.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_text.hpp"
#include "session/local_manager.hpp"

using namespace platform;

namespace {
// Seconds without hp damage after which the report starts again.
constexpr float quiet_seconds = 0.85f;

std::string no_decimals(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  return buf;
}

void replace_all(std::string& s, const std::string& key, const std::string& value) {
  // The search goes on behind the inserted value, so a value that contains the key cannot loop
  // forever.
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
    s.replace(at, key.size(), value);
}
}  // namespace

void pain_model::start() {
  // No body, agent or weapon of its own to look up: the dummy only takes hits.
  team = game_library::creature_team::enemy;
  creature_name = "伤害测试傀儡";
  max_hp = 1000000000;
  hp = final_maxhp();
  move_speed = 0;
  reward_money = 0;
  enemy_type = game_library::enemy_type::ordinary;
  quanzhi = 0;
  battle_port::current().join_enemy_side(*this);
  set_arm_value(-1);
  now_arm = nullptr;
}

void pain_model::fixed_update() {
  pain_time += 0.02f;
  check_timer += 0.02f;
  if (ui_text* t = pain_text.get()) {
    const local_manager* l = local_manager::instance;
    // Language -1 stands for no manager; it differs from the initial -2, so the first step always
    // builds the text.
    const report_key key{all_pain, dps, l ? static_cast<int32_t>(l->now_langage) : -1};
    if (key != shown_report_key_ || t->text.empty()) {
      std::string s;
      if (l) s = l->line(9) + "\n" + l->line(10);
      replace_all(s, "#all_pain#", no_decimals(all_pain));
      replace_all(s, "#dps#", no_decimals(dps));
      t->text = s;
      shown_report_key_ = key;
    }
  }
  if (check_timer > quiet_seconds) {
    pain_time = 0;
    all_pain = 0;
    dps = 0;
  }
}

void pain_model::count_pain(float h) {
  check_timer = 0;
  all_pain += h;
  // The first hit after a reset finds zero time and divides by 1: 50 damage shows 50. Another 50
  // at 0.5 s gives 100 / 0.5 = 200.
  dps = all_pain / (pain_time == 0 ? 1 : pain_time);
}

void pain_model::dead_trigger() {
  remove_from_side_list();
  // The report goes with the dummy rather than keep its last numbers.
  if (ui_text* t = pain_text.get()) t->owner().set_active(false);
}

void pain_model::reflect(reflector& r) {
  enemy::reflect(r);
  r.field("pain_text", pain_text);
  r.field("all_pain", all_pain);
  r.field("dps", dps);
  r.field("pain_time", pain_time);
  r.field("check_timer", check_timer);
}
