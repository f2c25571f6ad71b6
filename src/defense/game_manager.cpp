/*
 * Sets up a battle when its manager wakes, then drives the per-frame and fixed-step work and hands
 * its state to the reflector. Waking publishes the manager, starts the screen, applies the saved
 * hero's perks, creates that hero's base and prepares the build spots. battle_progress on the same
 * object then reads the opening gold and adds the level's bonus to the same player_zengyi, so this
 * manager has to wake first. A battle without a screen still runs, whereas a missing localization
 * manager or a hero absent from the save stops the start-up with an exception.
 */
#include "defense/game_manager.hpp"

#include <stdexcept>
#include <string>

#include "combat/creature.hpp"
#include "data/hero_textasset.hpp"
#include "data/table_lookup.hpp"
#include "defense/defense_hud_listener.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "save/player_data.hpp"
#include "session/local_manager.hpp"

using namespace platform;

game_manager* game_manager::instance = nullptr;

const object_template& game_manager::battle_template(const std::vector<const object_template*>& list, int32_t index,
                                                     const char* what) {
  return battle_port::template_at(list, index, what);
}

const local_manager& game_manager::battle_tables() {
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  return *local_manager::instance;
}

defense_hud_listener* game_manager::hud() const { return owner().get_component<defense_hud_listener>(); }

// ---- life cycle ----

void game_manager::awake() {
  // Published before the start-up steps, so code they call can already reach this manager.
  instance = this;
  battle_port::set_current(this);
  if (local_manager::instance) local_manager::instance->change_langage(local_manager::instance->now_langage);
  ui_start();
  hero_start();
  building_start();
  if (is_pain_room()) place_pain_model();
}

void game_manager::start() {
  summon_soldier_plane_open_button_click();
  summon_return_solider_button_click();
}

void game_manager::on_destroy() {
  // Clears the pointer only while it still names this manager, so a manager that woke later keeps
  // its registration.
  if (instance == this) instance = nullptr;
  if (&battle_port::current() == this) battle_port::set_current(nullptr);
}

void game_manager::fixed_update() {
  second_function();
  second_pre_ten_function();
}

void game_manager::update() {
  ++fps_count;
  display_glod_coin();
  display_wave();
  building_update();
  drag_screen();
}

// ---- start-up ----

void game_manager::ui_start() {
  boss_soldier_deskill_start();
  ordinary_soldier_deskill_start();
  if (defense_hud_listener* h = hud()) h->hud_start(*this);
  speed_controls_start();
  refresh_now_man_num_text();
}

void game_manager::hero_start() {
  player_data p = player_data::load();
  select_hero = p.now_select_hero;
  auto level = p.hero_level.find(select_hero);
  if (level == p.hero_level.end())
    throw std::out_of_range("hero " + std::to_string(select_hero) + " is not unlocked in the save");
  hero_level = level->second;
  // Added to the gold already set on the object; battle_progress::awake later counts the total as
  // earned, so it must be complete by then.
  glod_coin += 20;
  const auto heroes = game_library::parse_table<game_library::hero_textasset>(battle_tables().hero_text_asset, "hero");
  // Checked before the cast below, which would turn a negative id into a huge index.
  game_library::check_table_row(select_hero, heroes.size(), "hero");
  const game_library::hero_textasset& row = heroes[static_cast<size_t>(select_hero)];
  can_summon_soldier_type = row.add_solider;
  // Perks add up by level: hero 1 at level 7 gets both skills and the magazine bonus, but not the
  // reload penalty, which applies only at level 0 or below.
  switch (select_hero) {
    case 1:
      if (hero_level <= 0) player_zengyi.change_bullet_speed -= 0.2f;
      enable_skill(row.skill_1);
      if (hero_level >= 6) enable_skill(row.skill_2);
      if (hero_level >= 7) player_zengyi.special_weapons_bullet_add += 1;
      break;
    case 2:
      enable_skill(row.skill_1);
      // Fractions are summed before use as (1 + value), so alone this leaves 0.3 of maximum
      // health, and a later +0.2 from the level gives 0.5.
      player_zengyi.hp -= 0.7f;
      // The higher level is tested first because the steps replace each other: level 7 gives 3
      // extra projectiles, not 5.
      if (hero_level >= 7) player_zengyi.fire_num += 3;
      else if (hero_level >= 3) player_zengyi.fire_num += 2;
      break;
    case 3:
      hero_values[0] = hero_level >= 4 ? 1.0f : 2.0f;
      if (hero_level >= 3) player_zengyi.hp_value += 20;
      if (hero_level >= 5) enable_skill(row.skill_1);
      break;
    default: break;
  }
  // Created after the switch, so the hero's perks are already in player_zengyi when the base comes
  // into being.
  game_object* base = world().instantiate(battle_template(hero_mainbases, select_hero, "base"), {}, 0);
  hero_mainbase = base;
  if (auto* c = base->get_component<creature>()) players.emplace_back(c);
  if (is_pain_room()) {
    glod_coin += 99999;
    base->set_active(false);  // it stays in players
  }
}

// ---- hero skills ----

// Slots fill in order; a battle screen without a free slot loses the skill (the screen says so).
void game_manager::enable_skill(const game_library::skill& s) {
  defense_hud_listener* h = hud();
  // The index advances only when the screen accepts the skill, so after a refusal the next skill
  // is offered the same slot.
  if (h && h->enable_skill(skill_index, s, select_hero, hero_level)) ++skill_index;
}

// ---- the damage-test room ----

bool game_manager::is_pain_room() const { return world().active_scene_name().find("pain_room") != std::string::npos; }

void game_manager::place_pain_model() {
  if (!pain_model_perfab) throw std::runtime_error("the damage-test room has no dummy template");
  game_object* o = world().instantiate(*pain_model_perfab, {0, 4, 0}, 0);
  auto* k = o->get_component<creature>();
  if (!k) throw std::runtime_error("the dummy template " + pain_model_perfab->name + " has no creature");
  k->id = -1;
  // Points at the manager's own modifiers instead of copying them, so later changes to
  // enemy_zengyi reach the dummy too.
  k->public_zengyi = &enemy_zengyi;
}

void game_manager::reflect(reflector& r) {
  r.field("instance", instance);
  r.field("players", players);
  r.field("enemys", enemys);
  r.field("glod_coin", glod_coin);
  r.field("max_man_num", max_man_num, {0, 1000});
  r.field("now_man_num", now_man_num, {0, 1000});
  r.field("creat_enemy_area", creat_enemy_area);
  r.field("wave", wave, {0, 100000});
  // While this is set, `wave` is the wave being fought, so battle_progress counts one less as
  // cleared: 6 during wave 7.
  r.field("is_start_wave", is_start_wave);
  r.field("enemy_pool", enemy_pool, {0, 9});
  r.field("max_position", max_position, {0, 4});
  r.field("wave_timer", wave_timer);
  r.field("wave_end_check_timer", wave_end_check_timer);
  r.field("wave_end_check", wave_end_check);
  r.field("player_gameobjects", player_gameobjects);
  r.field("enemy_gameobjects", enemy_gameobjects);
  r.field("arm_gameobjects", arm_gameobjects);
  r.field("launcher_gameobjects", launcher_gameobjects);
  r.field("ordinary_launcher_attack_effect", ordinary_launcher_attack_effect);
  r.field("rocket_attack_effect", rocket_attack_effect);
  r.field("hero_mainbases", hero_mainbases);
  r.field("hero_perfabs", hero_perfabs);
  r.field("arm_attack_clip", arm_attack_clip);
  r.field("pain_model_perfab", pain_model_perfab);
  r.field("second_function_timer", second_function_timer, {0, 49});
  r.field("second_pre_ten_function_timer", second_pre_ten_function_timer, {0, 4});
  r.field("fps_count", fps_count);
  r.field("game_speed", game_speed);
  r.field("is_stop_time", is_stop_time);
  r.field("is_four_speed", is_four_speed);
  r.field("old_mouse_position", old_mouse_position);
  r.field("is_drag_screen", is_drag_screen);
  r.field("have_flower", have_flower);
  r.field("player_zengyi", player_zengyi);
  r.field("enemy_zengyi", enemy_zengyi);
  r.field("now_select_soldier_deskill_id", now_select_soldier_deskill_id, {-1, 23});
  r.field("boss_soldier_deskill_pool", boss_soldier_deskill_pool);
  r.field("ordinary_soldier_deskill_pool", ordinary_soldier_deskill_pool);
  r.field("player_select_soldier_deskill", player_select_soldier_deskill);
  r.field("is_return", is_return);
  r.field("skill_index", skill_index);
  r.field("select_hero", select_hero, {0, 3});
  r.field("hero_level", hero_level, {0, 100});
  r.field("hero_values", hero_values);
  r.field("hero_mainbase", hero_mainbase);
  r.field("can_summon_soldier_type", can_summon_soldier_type);
  r.field("laser_check_layer", laser_check_layer);
  r.field("building_layer", building_layer);
  r.field("all_building_sprites", all_building_sprites);
  r.field("default_sprite", default_sprite);
  r.field("summon_solider_num", summon_solider_num);
  r.field("get_gold_coin_wave_end", get_gold_coin_wave_end);
  // Not final: a victory sets it while its panel waits, and battle_progress::go_on clears it
  // again.
  r.field("game_over", game_over);
  // Negative means no amount is set; battle_progress::on_wave_end then takes a tenth of the gold,
  // 25 from 255.
  r.field("fall_back_glod_coin", fall_back_glod_coin);
}
