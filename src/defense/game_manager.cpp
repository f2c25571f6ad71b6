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
#include "defense/battle_progress.hpp"
#include "defense/buildings_space.hpp"
#include "defense/skill_button.hpp"
#include "defense/soldier_deskill_draw.hpp"
#include "defense/soldier_deskill_effects.hpp"
#include "defense/summon_solider_button.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/input_state.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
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
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
    throw std::out_of_range(std::string("no ") + what + " template " + std::to_string(index) + " (" +
                            std::to_string(list.size()) + " templates)");
  return *list[static_cast<size_t>(index)];
}

namespace {
const local_manager& battle_tables() {
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  return *local_manager::instance;
}

std::vector<game_library::enemy_textasset> battle_enemy_table() {
  return game_library::parse_table<game_library::enemy_textasset>(battle_tables().enemys_data_textasset, "enemys_data");
}

std::string battle_line(int32_t id) {
  return local_manager::instance ? local_manager::instance->line(id) : std::string();
}

void show_button(const object_ref<ui_button>& b, bool on) {
  if (auto* p = b.get()) p->owner().set_active(on);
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
  if (auto* b = sure_select_soldier_deskill_button.get()) b->add_listener([this] { sure_select_soldier_deskill(); });
  if (auto* b = wave_button.get()) b->add_listener([this] { start_wave(); });
  if (auto* b = back_menu_button.get()) b->add_listener([this] { back_menu(); });
  if (auto* b = return_menu_button.get()) b->add_listener([this] { back_menu(); });
  if (auto* b = summon_soldier_plane_open_button.get())
    b->add_listener([this] { summon_soldier_plane_open_button_click(); });
  if (auto* b = summon_return_solider_button.get()) b->add_listener([this] { summon_return_solider_button_click(); });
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

// Slots fill in order; a battle screen without a free slot loses the skill, with an error line.
void game_manager::enable_skill(const game_library::skill& s) {
  const auto k = static_cast<size_t>(skill_index);
  ui_button* b = skill_index >= 0 && k < skill_button_list.size() ? skill_button_list[k].get() : nullptr;
  skill_button* slot = b ? b->owner().get_component<skill_button>() : nullptr;
  if (!slot) {
    log::error("the battle screen has no skill slot " + std::to_string(skill_index) + " (" +
               std::to_string(skill_button_list.size()) + " slots) for skill '" + s.name + "'");
    return;
  }
  b->owner().set_active(true);
  slot->start_skill(s, select_hero, hero_level);
  ++skill_index;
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
  if (auto* o = fall_back_plane.get()) o->set_active(false);
  wave_timer = 0;
  ++wave;
  is_start_wave = true;
  show_button(wave_button, false);
  if (wave % 5 == 0) {
    enemy_zengyi.attack += 0.1f;
    enemy_zengyi.attack_speed += 0.1f;
    enemy_zengyi.hp += 0.1f;
    enemy_zengyi.move_speed += 0.05f;
    ++max_man_num;
    refresh_now_man_num_text();
  }
  if (battle_progress* p = battle_progress::of(*this)) p->on_wave_start(*this);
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
    show_button(wave_button, true);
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
  if (auto* t = glod_coin_text.get()) t->text = std::to_string(glod_coin);
}

void game_manager::display_wave() {
  auto* t = wave_text.get();
  if (!t) return;
  // The text changes once a second at most: it is made again only then (no strings a frame).
  const int32_t language = local_manager::instance ? static_cast<int32_t>(local_manager::instance->now_langage) : -1;
  const std::array<int32_t, 4> key{wave, is_start_wave ? wave_timer : -1, language, 1};
  if (key == shown_wave_key_ && !t->text.empty()) return;
  shown_wave_key_ = key;
  std::string state;
  if (is_start_wave) state = std::to_string(wave_timer) + "S";
  else state = battle_line(wave == 0 ? 13 : 14);
  t->text = battle_line(11) + ":" + std::to_string(wave) + "\n" + battle_line(12) + state;
}

void game_manager::display_fps() {
  if (auto* t = fps_text.get()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "FPS:%.0f", static_cast<double>(fps_count) * world().time().time_scale);
    t->text = buf;
  }
  fps_count = 0;
}

void game_manager::check_end_game() {
  if (!players.empty() || glod_coin > 9) return;
  world().time().time_scale = 0;
  game_over = true;
  show_button(back_menu_button, true);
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
  if (auto* t = now_man_num_text.get()) t->text = battle_line(15) + ":" + std::to_string(max_man_num - now_man_num);
}

// ---- speed, pause, four-speed coupon, retreat and the view drag ----

namespace {
// Pointer pixels per world unit of view movement.
constexpr float drag_pixels_per_unit = 40;

std::string format_count(const std::string& pattern, int32_t n) {
  std::string s = pattern;
  const size_t at = s.find("{0}");
  if (at != std::string::npos) s.replace(at, 3, std::to_string(n));
  return s;
}

// The text of a question panel is its first child.
ui_text* panel_text(game_object& panel) {
  if (panel.child_count() == 0) return nullptr;
  return panel.child(0)->get_component<ui_text>();
}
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
  if (auto* b = game_speed_button.get()) b->add_listener([this] { change_speed(); });
  if (auto* b = stop_button.get()) b->add_listener([this] { stop_time(); });
  if (auto* b = fall_back_button.get()) b->add_listener([this] { fall_back_button_click(); });
  if (auto* b = four_speed_button.get()) b->add_listener([this] { four_speed_button_click(); });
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
  game_object* panel = four_speed_button ? four_speed_button->owner().parent() : nullptr;
  if (coupons <= 0 || !panel) return;
  panel->set_active(true);
  if (ui_text* t = panel_text(*panel))
    t->text = format_count(local_manager::pick("你要在本局游戏使用四倍券吗(你现在有{0}个四倍券)",
                                               "Use a 4x coupon in this battle? (you have {0})"),
                           coupons);
}

void game_manager::change_speed() {
  if (game_speed == 1) game_speed = 2;
  else if (game_speed == 2) game_speed = is_four_speed ? 4.0f : 1.0f;
  else if (game_speed == 4) game_speed = 1;
  // Paused, or the battle over: the choice waits for the game to run again.
  if (!is_stop_time && !game_over) world().time().time_scale = game_speed;
  if (ui_button* b = game_speed_button.get())
    if (auto* t = b->owner().get_component_in_children<ui_text>()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "x%.0f", static_cast<double>(game_speed));
      t->text = buf;
    }
}

void game_manager::stop_time() {
  is_stop_time = !is_stop_time;
  // A battle that is over stays stopped whatever the pause shows.
  if (is_stop_time) world().time().time_scale = 0;
  else if (!game_over) world().time().time_scale = game_speed;
  ui_button* b = stop_button.get();
  if (!b || b->owner().child_count() == 0) return;
  if (auto* i = b->owner().child(0)->get_component<ui_image>()) i->icon = stop_button_image[is_stop_time ? 0 : 1];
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
  if (ui_button* b = four_speed_button.get())
    if (game_object* panel = b->owner().parent()) panel->set_active(false);
}

void game_manager::offer_fall_back() {
  fall_back_glod_coin = glod_coin / 10;
  game_object* panel = fall_back_plane.get();
  if (!panel) return;
  panel->set_active(true);
  if (ui_text* t = panel_text(*panel))
    t->text = format_count(
        local_manager::pick("现在撤退可以带走{0}金币，是否选择撤退？", "Retreat now and take {0} gold with you?"),
        fall_back_glod_coin);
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
  auto* a = summon_soldier_plane_a.get();
  if (!a) return;
  if (a->get_bool("enter")) {
    a->set_bool("enter", false);
  } else {
    a->set_bool("enter", true);
    refresh_now_man_num_text();
  }
}

void game_manager::summon_return_solider_button_click() {
  game_object* holder = soldiers_transform.get();
  if (!holder) return;
  for (game_object* ch : holder->children()) world().destroy(*ch);
  if (!soldier_button_perfab) throw std::runtime_error("the soldier panel has no entry template");
  int entries = 0;
  auto add_entry = [&](int32_t type_id) -> summon_solider_button& {
    game_object* o = world().instantiate(*soldier_button_perfab, {}, 0, holder);
    o->name = std::to_string(entries);  // entries are named by their place: ".../soldiers_transform/0" ...
    auto* b = o->get_component<summon_solider_button>();
    if (!b) throw std::runtime_error("the soldier entry template has no summon_solider_button");
    b->type_id = type_id;
    ++entries;
    return *b;
  };
  // The switch shows which list is up on its picture, its first child (the button's own image is its face).
  if (auto* b = summon_return_solider_button.get(); b && b->owner().child_count() > 0)
    if (auto* pic = b->owner().child(0)->get_component<ui_image>())
      pic->icon = summon_return_solider_button_bg[is_return ? 1 : 0];
  if (is_return) {
    for (size_t i = 0; i < players.size(); ++i) {
      creature* k = players[i].get();
      if (!k || world().as<mainbase>(*k)) continue;
      add_entry(0).solider_c = k;
    }
    while (entries < 9) add_entry(0);
  } else {
    for (const auto& [weapon, soldier] : can_summon_soldier_type) add_entry(1).this_info = {weapon, soldier};
    while (entries < 9) add_entry(1).this_info = {0, 0};
  }
  is_return = !is_return;
}

// ---- buildings ----

void game_manager::building_start() {
  // Only hero 2 builds, and only building 0.
  std::vector<int32_t> ids;
  if (select_hero == 2) ids.push_back(0);
  for (const auto& ref : all_building_spaces)
    if (game_object* o = ref.get())
      if (auto* s = o->get_component<buildings_space>()) s->can_build_id = ids;
}

void game_manager::building_update() {
  const input_state& in = world().input();
  bool pressed = in.mouse_down[0];
  vec2 at = in.mouse_position;
  for (const auto& t : in.touches)
    if (!pressed && t.phase == touch_point::began) pressed = true, at = t.position;
  if (!pressed) return;
  for (const auto& ref : all_building_spaces)
    if (game_object* o = ref.get())
      if (auto* s = o->get_component<buildings_space>()) s->set_plane_down();
  // A press a screen widget takes (a button of the battle screen) raises no spot behind it.
  ui_system& ui = world().ui();
  if (!ui.leaves_to_world(ui.hit_test(at))) return;
  camera* cam = world().main_camera();
  if (!cam) return;
  collider2d* c = world().physics().overlap_point(cam->screen_to_world(at).xy(), building_layer);
  if (!c || c->owner().tag != "building") return;
  if (auto* s = c->owner().get_component_in_parent<buildings_space>()) s->set_plane_up();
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
  if (auto* p = soldier_deskill_plane.get()) p->set_active(true);
  now_select_soldier_deskill_id = -1;
  // A description left from a choice that was not confirmed would name a card that is gone.
  if (auto* info = soldier_deskill_info_text.get()) info->text.clear();
  clear_soldier_deskill_cards();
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
  for (size_t i = 0; i < drawn.size(); ++i) {
    game_library::check_table_row(drawn[i], table.size(), "soldiers_deskill");
    add_soldier_deskill_card(static_cast<int32_t>(i), table[static_cast<size_t>(drawn[i])]);
  }
}

void game_manager::add_soldier_deskill_card(int32_t position, const game_library::soldiers_deskill& talent) {
  game_object* holder = soldier_deskill_button_transform.get();
  if (!holder) return;
  if (!soldier_deskill_button_perfab) throw std::runtime_error("the talent choice has no card template");
  game_object* card = world().instantiate_in(*soldier_deskill_button_perfab, *holder);
  card->name = std::to_string(position);  // cards are named by their place: ".../soldier_deskill_button_transform/0"
  if (auto* t = card->get_component_in_children<ui_text>(true)) t->text = talent.name;
  if (auto* image = card->get_component<ui_image>()) image->tint = soldier_deskill_button_select_tints[0];
  auto* b = card->get_component<ui_button>();
  if (!b) throw std::runtime_error("the talent card template has no button");
  b->add_listener([this, card, id = talent.id] { soldier_deskill_card_click(*card, id); });
}

void game_manager::soldier_deskill_card_click(game_object& card, int32_t id) {
  now_select_soldier_deskill_id = id;
  if (game_object* holder = soldier_deskill_button_transform.get())
    for (game_object* c : holder->children())
      if (auto* image = c->get_component<ui_image>())
        image->tint = soldier_deskill_button_select_tints[c == &card ? 1 : 0];
  const auto t = game_library::table_record<game_library::soldiers_deskill>(battle_tables().soldiers_deskill_textasset,
                                                                            id, "soldiers_deskill");
  if (auto* info = soldier_deskill_info_text.get())
    info->text = "<color=#404040><size=53>" + t.name + "</size></color>\n\n" + t.info;
}

void game_manager::clear_soldier_deskill_cards() {
  if (game_object* holder = soldier_deskill_button_transform.get()) world().destroy_children(*holder);
}

// Confirming without a card closes the choice and gives nothing: the talent of that wave is lost.
void game_manager::sure_select_soldier_deskill() {
  if (auto* p = soldier_deskill_plane.get()) p->set_active(false);
  use_soldier_deskill(now_select_soldier_deskill_id);
  if (auto* info = soldier_deskill_info_text.get()) info->text.clear();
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
  r.field("glod_coin_text", glod_coin_text);
  r.field("wave_text", wave_text);
  r.field("fps_text", fps_text);
  r.field("wave_button", wave_button);
  r.field("fps_count", fps_count);
  r.field("game_speed_button", game_speed_button);
  r.field("game_speed", game_speed);
  r.field("stop_button", stop_button);
  r.field("stop_button_image", stop_button_image);
  r.field("is_stop_time", is_stop_time);
  r.field("is_four_speed", is_four_speed);
  r.field("four_speed_button", four_speed_button);
  r.field("back_menu_button", back_menu_button);
  r.field("return_menu_button", return_menu_button);
  r.field("fall_back_plane", fall_back_plane);
  r.field("fall_back_button", fall_back_button);
  r.field("old_mouse_position", old_mouse_position);
  r.field("is_drag_screen", is_drag_screen);
  r.field("have_flower", have_flower);
  r.field("player_zengyi", player_zengyi);
  r.field("enemy_zengyi", enemy_zengyi);
  r.field("soldier_deskill_plane", soldier_deskill_plane);
  r.field("soldier_deskill_button_perfab", soldier_deskill_button_perfab);
  r.field("soldier_deskill_button_transform", soldier_deskill_button_transform);
  r.field("sure_select_soldier_deskill_button", sure_select_soldier_deskill_button);
  r.field("soldier_deskill_info_text", soldier_deskill_info_text);
  r.field("now_select_soldier_deskill_id", now_select_soldier_deskill_id, {-1, 23});
  r.field("boss_soldier_deskill_pool", boss_soldier_deskill_pool);
  r.field("ordinary_soldier_deskill_pool", ordinary_soldier_deskill_pool);
  r.field("player_select_soldier_deskill", player_select_soldier_deskill);
  r.field("soldier_button_perfab", soldier_button_perfab);
  r.field("soldiers_transform", soldiers_transform);
  r.field("now_man_num_text", now_man_num_text);
  r.field("summon_soldier_plane_open_button", summon_soldier_plane_open_button);
  r.field("summon_return_solider_button", summon_return_solider_button);
  r.field("summon_return_solider_button_bg", summon_return_solider_button_bg);
  r.field("is_return", is_return);
  r.field("summon_soldier_plane_a", summon_soldier_plane_a);
  r.field("skill_button_list", skill_button_list);
  r.field("skill_index", skill_index);
  r.field("select_hero", select_hero, {0, 3});
  r.field("hero_level", hero_level, {0, 100});
  r.field("hero_values", hero_values);
  r.field("hero_mainbase", hero_mainbase);
  r.field("can_summon_soldier_type", can_summon_soldier_type);
  r.field("laser_check_layer", laser_check_layer);
  r.field("building_layer", building_layer);
  r.field("all_building_spaces", all_building_spaces);
  r.field("all_building_sprites", all_building_sprites);
  r.field("default_sprite", default_sprite);
  r.field("summon_solider_num", summon_solider_num);
  r.field("get_gold_coin_wave_end", get_gold_coin_wave_end);
  r.field("soldier_deskill_button_select_tints", soldier_deskill_button_select_tints);
  r.field("game_over", game_over);
  r.field("fall_back_glod_coin", fall_back_glod_coin);
}
