#include "defense/game_manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "combat/creature.hpp"
#include "combat/mainbase.hpp"
#include "combat/pain_model.hpp"
#include "combat/player.hpp"
#include "data/enemy_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/soldiers_deskill.hpp"
#include "data/table_lookup.hpp"
#include "defense/defense_hud_listener.hpp"
#include "defense/soldier_deskill_draw.hpp"
#include "defense/soldier_deskill_effects.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input_state.hpp"
#include "platform/log.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_system.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"

using namespace platform;
using game_library::creature_team;

game_manager* game_manager::instance = nullptr;

const object_template& game_manager::battle_template(const std::vector<const object_template*>& list, int32_t index,
                                                     const char* what) {
  return battle_port::template_at(list, index, what);
}

namespace {
const local_manager& battle_tables() {
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  return *local_manager::instance;
}

std::vector<game_library::enemy_textasset> battle_enemy_table() {
  return game_library::parse_table<game_library::enemy_textasset>(battle_tables().enemys_data_textasset, "enemys_data");
}

// A point drawn uniformly in a spawn rectangle (bounds included).
vec2 spawn_point_in(engine& e, const spawn_rect& r) {
  float x = e.random().range_float(r.x, r.y);
  float y = e.random().range_float(r.z, r.w);
  return {x, y};
}
}  // namespace

// ---- life cycle ----

void game_manager::awake() {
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
  glod_coin += 20;
  const auto heroes = game_library::parse_table<game_library::hero_textasset>(battle_tables().hero_text_asset, "hero");
  game_library::check_table_row(select_hero, heroes.size(), "hero");
  const game_library::hero_textasset& row = heroes[static_cast<size_t>(select_hero)];
  can_summon_soldier_type = row.add_solider;
  switch (select_hero) {
    case 1:
      if (hero_level <= 0) player_zengyi.change_bullet_speed -= 0.2f;
      enable_skill(row.skill_1);
      if (hero_level >= 6) enable_skill(row.skill_2);
      if (hero_level >= 7) player_zengyi.special_weapons_bullet_add += 1;
      break;
    case 2:
      enable_skill(row.skill_1);
      player_zengyi.hp -= 0.7f;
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
  if (h && h->enable_skill(skill_index, s, select_hero, hero_level)) ++skill_index;
}

// ---- lookups ----

std::vector<creature*> game_manager::get_nearest_creature(vec2 position, creature_team c, int32_t count) const {
  std::vector<creature*> out;
  get_nearest_creature(position, c, count, out);
  return out;
}

// Each pass takes the nearest creature not taken yet (the first listed of equal distances).
void game_manager::get_nearest_creature(vec2 position, creature_team c, int32_t count,
                                        std::vector<creature*>& out) const {
  const auto& source = c == creature_team::player ? players : enemys;
  out.clear();
  for (int32_t pass = 0; pass < count; ++pass) {
    creature* best = nullptr;
    float best_distance = 100;
    for (const auto& r : source) {
      creature* k = r.get();
      if (!k || !k->can_find || std::find(out.begin(), out.end(), k) != out.end()) continue;
      vec2 d = k->owner().position().xy() - position;
      float sq = d.x * d.x + d.y * d.y;
      if (sq < 9.99999944e-11f) continue;  // the asker itself
      float distance = std::sqrt(sq);
      if (distance < best_distance) {
        best_distance = distance;
        best = k;
      }
    }
    if (!best) return;  // nobody left within reach: later passes would find nobody either
    out.push_back(best);
  }
}

void game_manager::sort_creat_list_by_find_rank(std::vector<object_ref<creature>>& l) {
  auto rank = [](const object_ref<creature>& r) {
    const creature* c = r.get();
    return c ? c->find_rank : INT32_MIN;
  };
  for (size_t i = 0; i < l.size(); ++i) {
    size_t top = i;
    int32_t top_rank = rank(l[i]);
    for (size_t j = i + 1; j < l.size(); ++j) {
      int32_t r = rank(l[j]);
      if (r > top_rank) {
        top = j;
        top_rank = r;
      }
    }
    if (top != i) std::swap(l[i], l[top]);
  }
}

void game_manager::add_glod_coin(int32_t value) { glod_coin += value; }

// ---- the port its creatures use ----

void game_manager::join_player_side(creature& c) { players.emplace_back(&c); }

void game_manager::join_enemy_side(creature& c) { enemys.emplace_back(&c); }

// A creature leaves both lists, and references to creatures that are gone go with it.
void game_manager::leave_sides(const creature& c) {
  auto leave = [&c](std::vector<object_ref<creature>>& l) {
    std::erase_if(l, [&c](const object_ref<creature>& r) {
      const creature* k = r.get();
      return k == nullptr || k == &c;
    });
  };
  leave(players);
  leave(enemys);
}

void game_manager::share_launcher(int32_t to, int32_t from) {
  auto& shots = launcher_gameobjects;
  if (to < 0 || from < 0 || shots.size() <= static_cast<size_t>(std::max(to, from))) return;
  shots[static_cast<size_t>(to)] = shots[static_cast<size_t>(from)];
}

bool game_manager::has_soldier_deskill(int32_t id) const {
  const auto& l = player_select_soldier_deskill;
  return std::find(l.begin(), l.end(), id) != l.end();
}

void game_manager::base_fallen() {
  game_over = true;
  if (defense_hud_listener* h = hud()) h->show_back_menu_button();
}

defense_hud_listener* game_manager::hud() const { return owner().get_component<defense_hud_listener>(); }

// ---- waves ----

void game_manager::start_wave() {
  // The room's first wave fells the dummy on its next frame (if it is still there).
  if (wave == 0 && is_pain_room())
    for (const auto& r : enemys)
      if (creature* k = r.get(); k && world().as<pain_model>(*k)) {
        k->hp = -1;
        break;
      }
  // The offer of the last wave end is gone once the next wave is on.
  defense_hud_listener* h = hud();
  if (h) h->close_fall_back();
  wave_timer = 0;
  ++wave;
  is_start_wave = true;
  if (h) h->show_wave_button(false);
  if (wave % 5 == 0) {
    enemy_zengyi.attack += 0.1f;
    enemy_zengyi.attack_speed += 0.1f;
    enemy_zengyi.hp += 0.1f;
    enemy_zengyi.move_speed += 0.05f;
    ++max_man_num;
    refresh_now_man_num_text();
  }
  if (wave % 10 == 0) {
    creat_boss();
    if (max_position <= 3) ++max_position;
  }
  switch (wave) {
    case 2: enemy_pool.push_back(1); break;
    case 3: enemy_pool.push_back(2); break;
    case 5: enemy_pool.push_back(3); break;
    case 8: enemy_pool.push_back(5); break;
    case 11: enemy_pool.push_back(7); break;
    default: break;
  }
  if (wave % 10 != 0) start_sequence(creat_enemy(wave * 5));
}

void game_manager::creat_boss() {
  const auto table = battle_enemy_table();
  if (creat_enemy_area.empty()) throw std::out_of_range("the battle has no spawn rectangle");
  vec2 p = spawn_point_in(world(), creat_enemy_area[0]);
  int32_t kind = wave < 20 ? 4 : 9;
  game_library::check_table_row(kind, table.size(), "enemys_data");
  creat_creature(kind, creature_team::enemy, p, table[static_cast<size_t>(kind)].arm_id, true);
}

sequence game_manager::creat_enemy(int32_t value) {
  const auto table = battle_enemy_table();
  // Kinds of the pool by weight class 1 to 4; other weights take no part.
  std::vector<int32_t> groups[4];
  for (int32_t kind : enemy_pool) {
    game_library::check_table_row(kind, table.size(), "enemys_data");
    int32_t q = table[static_cast<size_t>(kind)].quanzhi;
    if (q >= 1 && q <= 4) groups[q - 1].push_back(kind);
  }
  std::vector<int32_t> weights;
  for (int32_t q = 1; q <= 4; ++q)
    if (!groups[q - 1].empty()) weights.push_back(q);
  std::vector<int32_t> spawn_list;
  while (value >= 1 && !weights.empty()) {
    int32_t q = weights[static_cast<size_t>(world().random().range_int(0, static_cast<int32_t>(weights.size()) - 1))];
    value -= q;
    const auto& g = groups[q - 1];
    spawn_list.push_back(g[static_cast<size_t>(world().random().range_int(0, static_cast<int32_t>(g.size()) - 1))]);
  }
  int32_t index = 0;
  for (size_t i = 0; i < spawn_list.size(); ++i) {
    if (static_cast<size_t>(index) >= creat_enemy_area.size())
      throw std::out_of_range("spawn rectangle " + std::to_string(index) + " does not exist (" +
                              std::to_string(creat_enemy_area.size()) + " rectangles)");
    vec2 p = spawn_point_in(world(), creat_enemy_area[static_cast<size_t>(index)]);
    int32_t kind = spawn_list[i];
    creat_creature(kind, creature_team::enemy, p, table[static_cast<size_t>(kind)].arm_id, true);
    ++index;
    if (index > max_position) index = 0;
    if (i != 0 && i % 20 == 0) co_await end_of_frame{};
  }
  // The wave may end three once-a-second runs from now, counted from here.
  wave_end_check = false;
  wave_end_check_timer = 0;
}

creature* game_manager::creat_creature(int32_t id, creature_team c, vec2 p, int32_t arm_id, bool remove_maxmannum) {
  const bool player_side = c == creature_team::player;
  const object_template& t = player_side ? battle_template(player_gameobjects, id, "soldier")
                                         : battle_template(enemy_gameobjects, id, "enemy");
  game_object* o = world().instantiate(t, {p.x, p.y, 0}, 0);
  auto* k = o->get_component<creature>();
  if (!k) throw std::runtime_error("template " + t.name + " has no creature");
  k->id = id;
  k->arm_id = arm_id;
  k->public_zengyi = player_side ? &player_zengyi : &enemy_zengyi;
  if (!remove_maxmannum)
    if (auto* s = dynamic_cast<player*>(k)) s->remove_maxmannum = false;
  return k;
}

void game_manager::wave_end_check_run() {
  if (wave_end_check) return;
  ++wave_end_check_timer;
  if (wave_end_check_timer == 3) {
    wave_end_check = true;
    wave_end_check_timer = 0;
  }
}

void game_manager::second_function() {
  ++second_function_timer;
  if (second_function_timer < 50) return;
  second_function_timer = 0;
  display_fps();
  check_end_game();
  ++wave_timer;
  wave_end_check_run();
  if (!enemys.empty() && select_hero == 1) {
    float shield = hero_level < 2 ? 1.0f : hero_level <= 4 ? 1.5f : 2.5f;
    for (size_t i = 0; i < players.size(); ++i)
      if (creature* k = players[i].get()) k->add_shield(shield);
  }
  if (enemys.empty() && wave_end_check && is_start_wave) {
    if (defense_hud_listener* h = hud()) h->show_wave_button(true);
    open_soldier_deskill_plane();
    if (wave % 20 == 0) offer_fall_back();
    for (size_t i = 0; i < players.size(); ++i) {
      creature* k = players[i].get();
      if (!k) continue;
      if (select_hero != 2) k->recovery_all_hp();
      else if (hero_level >= 5) k->add_hp(k->final_maxhp() * 0.2f);
    }
    is_start_wave = false;
    if (wave_timer <= 29) glod_coin += 2;
    if (get_gold_coin_wave_end != 0)
      glod_coin = static_cast<int32_t>(static_cast<float>(glod_coin) * (1 + get_gold_coin_wave_end));
  }
  for (size_t i = 0; i < players.size(); ++i)
    if (creature* k = players[i].get()) k->add_hp(k->final_recovery());
  for (size_t i = 0; i < enemys.size(); ++i)
    if (creature* k = enemys[i].get()) k->add_hp(k->final_recovery());
}

void game_manager::second_pre_ten_function() {
  ++second_pre_ten_function_timer;
  if (second_pre_ten_function_timer < 5) return;
  second_pre_ten_function_timer = 0;
  sort_creat_list_by_find_rank(enemys);
  sort_creat_list_by_find_rank(players);
  // A target search never adds or removes creatures, but index loops stay safe if one did.
  for (size_t i = 0; i < players.size(); ++i)
    if (creature* k = players[i].get()) k->find_target();
  for (size_t i = 0; i < enemys.size(); ++i)
    if (creature* k = enemys[i].get()) k->find_target();
}

// ---- screen ----

void game_manager::display_glod_coin() {
  if (defense_hud_listener* h = hud()) h->display_glod_coin(glod_coin);
}

void game_manager::display_wave() {
  if (defense_hud_listener* h = hud()) h->display_wave(wave, is_start_wave, wave_timer);
}

void game_manager::display_fps() {
  if (defense_hud_listener* h = hud()) h->display_fps(static_cast<double>(fps_count) * world().time().time_scale);
  fps_count = 0;
}

void game_manager::check_end_game() {
  if (!players.empty() || glod_coin > 9) return;
  world().time().time_scale = 0;
  game_over = true;
  if (defense_hud_listener* h = hud()) h->show_back_menu_button();
}

void game_manager::back_menu() { leave_battle(static_cast<int32_t>(static_cast<float>(glod_coin / 10) * 0.3f)); }

void game_manager::leave_battle(int32_t banked) {
  world().time().time_scale = 1;
  if (!is_pain_room()) {
    player_data p = player_data::load();
    p.glod_coin += banked;
    player_data::save(p);
  }
  world().load_scene(0);
}

void game_manager::refresh_now_man_num_text() {
  if (defense_hud_listener* h = hud()) h->display_now_man_num(max_man_num - now_man_num);
}

// ---- speed, pause, four-speed coupon, retreat and the view drag ----

namespace {
// Pointer pixels per world unit of view movement.
constexpr float drag_pixels_per_unit = 40;
}  // namespace

bool game_manager::is_pain_room() const { return world().active_scene_name().find("pain_room") != std::string::npos; }

void game_manager::place_pain_model() {
  if (!pain_model_perfab) throw std::runtime_error("the damage-test room has no dummy template");
  game_object* o = world().instantiate(*pain_model_perfab, {0, 4, 0}, 0);
  auto* k = o->get_component<creature>();
  if (!k) throw std::runtime_error("the dummy template " + pain_model_perfab->name + " has no creature");
  k->id = -1;
  k->public_zengyi = &enemy_zengyi;
}

void game_manager::speed_controls_start() {
  // The room always runs at up to four-fold speed: it never asks for a coupon.
  if (is_pain_room()) {
    is_four_speed = true;
    return;
  }
  int32_t coupons = 0;
  try {
    coupons = player_data::load().four_speed_paper;
  } catch (const save_error& e) {
    log::error(e.what());  // a save that cannot be read offers no coupon
  }
  if (coupons <= 0) return;
  if (defense_hud_listener* h = hud()) h->ask_four_speed(coupons);
}

void game_manager::change_speed() {
  if (game_speed == 1) game_speed = 2;
  else if (game_speed == 2) game_speed = is_four_speed ? 4.0f : 1.0f;
  else if (game_speed == 4) game_speed = 1;
  // Paused, or the battle over: the choice waits for the game to run again.
  if (!is_stop_time && !game_over) world().time().time_scale = game_speed;
  if (defense_hud_listener* h = hud()) h->display_game_speed(game_speed);
}

void game_manager::stop_time() {
  is_stop_time = !is_stop_time;
  // A battle that is over stays stopped whatever the pause shows.
  if (is_stop_time) world().time().time_scale = 0;
  else if (!game_over) world().time().time_scale = game_speed;
  if (defense_hud_listener* h = hud()) h->display_stop_time(is_stop_time);
}

void game_manager::four_speed_button_click() {
  try {
    player_data p = player_data::load();
    p.four_speed_paper -= 1;
    player_data::save(p);
  } catch (const save_error& e) {
    // Nothing was spent: the question stays up.
    data_transform::global_tips(data_transform::save_failure_notice(e));
    return;
  }
  is_four_speed = true;
  if (defense_hud_listener* h = hud()) h->close_four_speed_question();
}

void game_manager::offer_fall_back() {
  fall_back_glod_coin = glod_coin / 10;
  if (defense_hud_listener* h = hud()) h->offer_fall_back(fall_back_glod_coin);
}

void game_manager::fall_back_button_click() {
  // What the offer announced, before the wave end's bonus and interest.
  leave_battle(fall_back_glod_coin >= 0 ? fall_back_glod_coin : glod_coin / 10);
}

void game_manager::drag_screen() {
  if (have_flower) {
    is_drag_screen = false;
    return;
  }
  const input_state& in = world().input();
  if (in.get_mouse_button_down(0)) {
    const game_object* o = world().ui().hit_test(in.mouse_position);
    if (o && o->name == drag_background_name) {
      old_mouse_position = in.mouse_position;
      is_drag_screen = true;
    }
  }
  if (!in.get_mouse_button(0)) is_drag_screen = false;
  if (!is_drag_screen) return;
  camera* c = world().main_camera();
  if (!c) return;
  const vec2 moved = in.mouse_position - old_mouse_position;
  c->owner().set_local_position(c->owner().local_position() -
                                vec3{moved.x / drag_pixels_per_unit, moved.y / drag_pixels_per_unit, 0});
  old_mouse_position = in.mouse_position;
}

// ---- soldier panel ----

void game_manager::summon_soldier_plane_open_button_click() {
  defense_hud_listener* h = hud();
  if (h && h->toggle_soldier_panel()) refresh_now_man_num_text();
}

void game_manager::summon_return_solider_button_click() {
  defense_hud_listener* h = hud();
  if (h && h->build_soldier_list(is_return)) is_return = !is_return;
}

// ---- buildings ----

void game_manager::building_start() {
  // Only hero 2 builds, and only building 0.
  std::vector<int32_t> ids;
  if (select_hero == 2) ids.push_back(0);
  if (defense_hud_listener* h = hud()) h->building_start(ids);
}

void game_manager::building_update() {
  if (defense_hud_listener* h = hud()) h->building_update();
}

// ---- soldier talents ----

namespace {
std::vector<game_library::soldiers_deskill> soldier_deskill_table() {
  return game_library::soldiers_deskill::get_soldiers_deskill_list(battle_tables().soldiers_deskill_textasset);
}
}  // namespace

void game_manager::ordinary_soldier_deskill_start() {
  soldier_deskill_draw::append_rarity(ordinary_soldier_deskill_pool, soldier_deskill_table(), 0);
}

void game_manager::boss_soldier_deskill_start() {
  soldier_deskill_draw::append_rarity(boss_soldier_deskill_pool, soldier_deskill_table(), 1);
}

void game_manager::open_soldier_deskill_plane() {
  now_select_soldier_deskill_id = -1;
  const int32_t rare = wave != 0 && wave % 10 == 0 ? 1 : 0;
  std::vector<int32_t>& pool = rare == 1 ? boss_soldier_deskill_pool : ordinary_soldier_deskill_pool;
  if (pool.size() <= 2) rare == 1 ? boss_soldier_deskill_start() : ordinary_soldier_deskill_start();
  const int32_t n = soldier_deskill_draw::cards_per_choice;
  const std::vector<int32_t> drawn = soldier_deskill_draw::draw(pool, n, world().random());
  if (static_cast<int32_t>(drawn.size()) < n)
    log::error("the soldier talent table has " + std::to_string(drawn.size()) + " " +
               soldier_deskill_draw::rarity_name(rare) + " talents (rarity " + std::to_string(rare) + "), " +
               std::to_string(n) + " are needed for a choice: only those are offered");
  const auto table = soldier_deskill_table();
  std::vector<game_library::soldiers_deskill> cards;
  for (int32_t id : drawn) {
    game_library::check_table_row(id, table.size(), "soldiers_deskill");
    cards.push_back(table[static_cast<size_t>(id)]);
  }
  if (defense_hud_listener* h = hud()) h->open_soldier_deskill_cards(cards);
}

// Confirming without a card closes the choice and gives nothing: the talent of that wave is lost.
void game_manager::sure_select_soldier_deskill() {
  if (defense_hud_listener* h = hud()) h->close_soldier_deskill_plane();
  use_soldier_deskill(now_select_soldier_deskill_id);
  now_select_soldier_deskill_id = -1;
}

void game_manager::use_soldier_deskill(int32_t id) {
  soldier_deskill_effects::apply(*this, id);
  if (id >= 0) player_select_soldier_deskill.push_back(id);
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
  r.field("game_over", game_over);
  r.field("fall_back_glod_coin", fall_back_glod_coin);
}
