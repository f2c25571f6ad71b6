#include "survivor/survivor_player.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/survivor_player_data_textasset.hpp"
#include "data/table_lookup.hpp"
#include "data/talent.hpp"
#include "platform/animator.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_joystick.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_hud_listener.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_special_arm.hpp"
#include "survivor/survivor_summon.hpp"
#include "survivor/whole_part.hpp"

using namespace platform;
namespace talent = game_library::talent;

survivor_player* survivor_player::instance = nullptr;

void survivor_player::awake() {
  instance = this;
  ui_manager = world().find_object_of_type<survivor_hud_listener>(true);
  game_manager = world().find_object_of_type<survivor_mode_manager>(true);
  body_ = owner().get_component<rigidbody2d>();
  sprite_ = owner().get_component<sprite_renderer>();
  animator_ = owner().get_component<animator>();
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) {
      // First index is the column, second the row: [0][2] is the area one width to the left of the
      // origin and one height above it.
      auto& area = woods_list[static_cast<size_t>(i)][static_cast<size_t>(j)];
      area.clear();
      set_area_woods(area, {static_cast<int32_t>(area_width) * (i - 1), static_cast<int32_t>(area_height) * (j - 1)});
    }
  // Throws when there is no run manager, which is why m needs no check below.
  set_base_value();
  survivor_mode_manager* m = game_manager.get();
  const auto arm = static_cast<int32_t>(m->arm_type);
  if (arm < 0 || static_cast<size_t>(arm) >= m->arm_gameobjects.size() || !m->arm_gameobjects[static_cast<size_t>(arm)])
    throw std::out_of_range("no weapon template " + std::to_string(arm) + " (" +
                            std::to_string(m->arm_gameobjects.size()) + " templates)");
  game_object* gun =
      world().instantiate(*m->arm_gameobjects[static_cast<size_t>(arm)], owner().position(), 0, &owner());
  gun->set_local_position({0, -0.17f, 0});
  this_arm = gun->get_component<survivor_arm>();
}

void survivor_player::on_destroy() {
  // An older player that goes after a new one has woken must not wipe the new one's pointer.
  if (instance == this) instance = nullptr;
}

bool survivor_player::has_deskill(talent::id id) const {
  return std::find(player_deskill.begin(), player_deskill.end(), id) != player_deskill.end();
}

float survivor_player::final_movespeed() const { return speed * (1 + this_zengyi.move_speed); }

// The flat part is added after the percentage and is not scaled by it: max_hp 100 with hp 0.2 and
// hp_value 2 gives 122.
float survivor_player::final_max_hp() const { return this_zengyi.hp_value + max_hp * (1 + this_zengyi.hp); }

float survivor_player::final_recovery_hp() const {
  return this_zengyi.recovery_value + recovery_hp * (1 + this_zengyi.recovery);
}

void survivor_player::recovery(float r_hp) {
  hp += r_hp;
  hp = std::min(hp, final_max_hp());
}

void survivor_player::set_base_value() {
  survivor_mode_manager* m = game_manager.get();
  if (!m) throw std::runtime_error("the player found no run manager");
  auto record = game_library::table_record<game_library::survivor_player_data_textasset>(m->player_data_textasset,
                                                                                         m->player_id, "player_data");
  max_hp = static_cast<float>(record.max_hp);
  hp = final_max_hp();
}

// ---- every step ----

void survivor_player::fixed_update() {
  move();
  // Regeneration comes before the death check, so a player at -1 hp who regains 2 on this step
  // lives on.
  second_pre_funtion();
  // Counted in steps. The test below is for equality, so the tint goes back on a single step:
  // wudi_during 0.5 means a count of 25.
  ++wudi_timer;
  // A huge invulnerability (a test or benchmark switch) stays inside the int range.
  if (wudi_timer == whole_part(wudi_during * 50) && sprite_) sprite_->tint = {1, 1, 1, 1};
  if (hp <= 0) dead();
  map_process();
  d_40_timer += 0.02f;
}

void survivor_player::move() {
  auto& in = world().input();
  vec2 dir;
  if (in.is_android()) {
    survivor_hud_listener* ui = ui_manager.get();
    if (ui_joystick* stick = ui ? ui->move_stick() : nullptr) dir = stick->direction;
  } else {
    dir = {in.get_axis_raw("Horizontal"), in.get_axis_raw("Vertical")};
  }
  // Normalizing drops how far the stick is pushed: a slight push moves as fast as a full one.
  // Speed 50 with a 0.05 bonus gives 5.25.
  vec2 v = dir.normalized() * (final_movespeed() * 0.1f);
  if (body_) body_->set_velocity(v);
  if (animator_) animator_->set_bool("move", v.sqr_magnitude() >= 1e-10f);
}

void survivor_player::second_pre_funtion() {
  ++second_timer;
  if (second_timer < 50) return;
  once_a_second();
  second_timer = 0;
}

void survivor_player::once_a_second() {
  float regen = final_recovery_hp();
  if (regen > 0) recovery(regen);
  if (has_deskill(talent::unyielding)) {
    if (hp < 10) {
      // Ten checks in a row below 10 hp end in dead(); one check at 10 or more starts the count
      // afresh.
      d_35_timer += 1;
      if (d_35_timer >= 10) dead();
    } else {
      d_35_timer = 0;
    }
  }
  if (has_deskill(talent::second_life)) d_37_timer -= 1;
  if (has_deskill(talent::low_hp_speed)) talent_36_second();
}

// Talent 36: a movement bonus while the final maximum hp is below 100.
void survivor_player::talent_36_second() {
  // The flag keeps the bonus from being added twice or removed without having been added. At
  // exactly 100 the present state holds: 98 brings the bonus, 100 keeps it, 102 takes it away.
  if (d_36_bool) {
    if (final_max_hp() <= 100) return;
    d_36_bool = false;
    this_zengyi.move_speed -= 0.05f;
  }
  if (final_max_hp() < 100) {
    d_36_bool = true;
    this_zengyi.move_speed += 0.05f;
  }
}

void survivor_player::dead() {
  // fixed_update calls this on every step with hp at or below 0; the flag lets the reward open
  // once.
  if (is_dead) return;
  if (d_37_timer > 0) {
    // Second life: weaker, a little faster, stronger summons; only once.
    this_zengyi.hp -= 0.6f;
    this_zengyi.move_speed += 0.05f;
    if (auto* m = game_manager.get()) m->summoner_zengyi.attack += 0.5f;
    d_37_timer = -100;
    // Filled after the bonus has dropped: with max_hp 100 and no other bonuses the player returns
    // with 40.
    hp = final_max_hp();
    return;
  }
  is_dead = true;
  if (auto* ui = ui_manager.get()) ui->reward();
}

void survivor_player::on_collision_enter(collision2d& c) {
  if (!c.object || c.object->tag != "enemy") return;
  if (auto* e = c.object->get_component<survivor_enemy>()) e->pain_player(*this);
}

// ---- experience ----

void survivor_player::add_exp() {
  exp += 1;
  if (auto* stats = survivor_run_stats::of(game_manager.get())) stats->add_exp();
  if (exp >= exp_needed(level)) {
    // The bar gets the need of the coming level because level itself rises only in add_level.
    // Level 1 takes 7 * 1 + 5 = 12 points, then the bar is set to 19.
    exp = 0;
    if (auto* ui = ui_manager.get()) ui->set_exp_max(exp_needed(level + 1));
    add_level();
  }
  if (has_deskill(talent::experience_shockwave) && d_40_timer > 0.5f) {
    d_40_timer = 0;
    blast_around();
  }
}

// Talent 40: every monster near the player takes a hit.
void survivor_player::blast_around() {
  survivor_mode_manager* m = game_manager.get();
  game_object* circle = exp_circle.get();
  if (!m || !circle) return;
  float r = 2.5f * std::fabs(circle->local_scale().x);
  world().physics().overlap_circle_all(owner().position().xy(), r, m->enemy_layer, query_);
  // A monster with several colliders can turn up several times in the query; the list makes sure
  // it is hit once. The hits wait until the search is over, as query_ is scratch space shared with
  // set_area_woods.
  hit_list_.clear();
  for (collider2d* c : query_)
    if (auto* e = c->body_object().get_component<survivor_enemy>())
      if (std::find(hit_list_.begin(), hit_list_.end(), e) == hit_list_.end()) hit_list_.push_back(e);
  const float damage = has_deskill(talent::stronger_shockwave) ? 15.0f : 10.0f;
  for (survivor_enemy* e : hit_list_) pain_enemy(*e, damage, damage_source::blasts);
}

void survivor_player::add_level() {
  level += 1;
  if (survivor_mode_manager* m = game_manager.get())
    if (auto* stats = survivor_run_stats::of(m)) stats->level_reached(static_cast<float>(m->game_timer) / 50.0f);
  if (auto* ui = ui_manager.get()) ui->open_soldier_deskill_plane();
  // The game stands still while the talent choice is open; nothing in this function starts it
  // again.
  world().time().time_scale = 0;
  survivor_mode_manager* m = game_manager.get();
  if (!m) return;
  if (m->player_id == 2) this_zengyi.hp_value += 2;
  else if (m->player_id == 1) m->summoner_zengyi.attack += 0.005f;
  else if (m->player_id == 0) this_zengyi.crit_pro += 0.01f;
}

void survivor_player::change_exp_circle_size(float size) {
  game_object* circle = exp_circle.get();
  if (!circle) return;
  vec3 s = circle->local_scale();
  // size is added to the magnitude, so a mirrored circle keeps its sign: x -1.5 and size 0.5 give
  // -2, with y at 2.
  float magnitude = std::fabs(s.x) + size;
  circle->set_local_scale({s.x < 0 ? -magnitude : magnitude, magnitude, s.z});
}

// ---- the damage routine ----

void survivor_player::pain_enemy(survivor_enemy& enemy, float attack, damage_source from) {
  survivor_arm* arm = this_arm.get();
  if (!arm) return;
  auto& rnd = world().random();
  const bool is_crit = rnd.value() < arm->final_crit_pro();
  if (is_crit) {
    attack *= arm->final_crit();
    if (has_deskill(talent::crit_fan_shot) && rnd.value() < 0.2f) fire_crit_fan();
  }
  if (has_deskill(talent::burning_hits)) enemy.ignite();
  float d = has_deskill(talent::crit_or_nothing) && !is_crit ? 0.0f : attack;
  d *= 1 + enemy.zengshang;
  enemy.hp -= d;
  survivor_mode_manager* m = game_manager.get();
  if (m) m->record_hit({&enemy.owner(), d, is_crit, &owner(), static_cast<int32_t>(from)});
  if (enemy.hp < 0 && has_deskill(talent::spider_nest)) {
    const float chance = has_deskill(talent::spider_chance_up) ? 0.6f : 0.4f;
    if (rnd.value() < chance) call_spider();
  }
  if (is_crit && m && m->player_id == 0 && rnd.value() < 0.01f) recovery(d);
}

// The result is not normalized, and a zero vector means there is no aim: no stick, a stick at rest
// or no camera.
vec2 survivor_player::aim_direction() const {
  auto& in = world().input();
  if (in.is_android()) {
    survivor_hud_listener* ui = ui_manager.get();
    ui_joystick* stick = ui ? ui->aim_stick() : nullptr;
    return stick ? stick->direction : vec2{};
  }
  camera* cam = world().main_camera();
  if (!cam) return {};
  return cam->screen_to_world(in.mouse_position).xy() - owner().position().xy();
}

// Talent 0: three extra shots in a fan around the aim; a weapon with its own way of firing fires
// its own shots.
void survivor_player::fire_crit_fan() {
  survivor_arm* arm = this_arm.get();
  if (!arm) return;
  vec2 dir = aim_direction();
  if (dir.sqr_magnitude() == 0) dir = {1, 0};
  if (survivor_special_arm* s = arm->special()) {
    s->crit_fan(*arm, dir, arm->final_attack());
    return;
  }
  // The first turn is -15, then +15 after each shot: an aim at 90 degrees fires at 75, 90 and 105.
  dir = rotate_degrees(dir, -15);
  for (int i = 0; i < 3; ++i) {
    vec2 d = dir.normalized();
    arm->launch(d, signed_angle(d), arm->during_time, arm->final_attack(), true)
        .set_stat_source(damage_source::crit_fan);
    dir = rotate_degrees(dir, 15);
  }
}

// Talent 23: a spider joins at the player unless the spider cap is reached.
void survivor_player::call_spider() {
  if (survivor_mode_manager* m = game_manager.get()) survivor_summon::call_spider(*m, owner().position());
}

// ---- scenery ----

void survivor_player::map_process() {
  vec3 p = owner().position();
  const float dx = p.x - area_width * static_cast<float>(ev_x);
  const float dy = p.y - area_height * static_cast<float>(ev_y);
  // The centre moves only when the player is more than a full area away from it, not at the area's
  // edge, so walking back and forth over one border does not rebuild scenery each time.
  if (std::fabs(dx) <= area_width && std::fabs(dy) <= area_height) return;
  if (std::fabs(dx) > area_width) shift_columns(dx > 0);
  // Columns go first: shift_rows takes the ev_x they have just updated, and so fills the new row
  // at the right columns on a diagonal step.
  if (std::fabs(dy) > area_height) shift_rows(dy > 0, ev_x);
}

void survivor_player::destroy_woods(woods& list) {
  for (auto& w : list)
    if (game_object* o = w.get()) world().destroy(*o);
  list.clear();
}

void survivor_player::shift_columns(bool to_right) {
  const size_t gone = to_right ? 0 : 2;
  const size_t fresh = to_right ? 2 : 0;
  const int32_t step = to_right ? 1 : -1;
  for (auto& list : woods_list[gone]) destroy_woods(list);
  if (to_right) {
    // The order of the moves matters: each column is moved out before the next one is written over
    // it.
    woods_list[0] = std::move(woods_list[1]);
    woods_list[1] = std::move(woods_list[2]);
  } else {
    woods_list[2] = std::move(woods_list[1]);
    woods_list[1] = std::move(woods_list[0]);
  }
  // Worked out before ev_x changes: from centre 0 going right, the new column is 2, the right edge
  // of a grid centred on 1.
  const int32_t column = ev_x + 2 * step;
  for (int32_t j = 0; j < 3; ++j) {
    auto& area = woods_list[fresh][static_cast<size_t>(j)];
    area = {};
    set_area_woods(area,
                   {static_cast<int32_t>(area_width) * column, static_cast<int32_t>(area_height) * (ev_y - 1 + j)});
  }
  ev_x += step;
}

void survivor_player::shift_rows(bool up, int32_t c) {
  const size_t gone = up ? 0 : 2;
  const size_t fresh = up ? 2 : 0;
  const int32_t step = up ? 1 : -1;
  for (int32_t i = 0; i < 3; ++i) {
    auto& col = woods_list[static_cast<size_t>(i)];
    destroy_woods(col[gone]);
    if (up) {
      col[0] = std::move(col[1]);
      col[1] = std::move(col[2]);
    } else {
      col[2] = std::move(col[1]);
      col[1] = std::move(col[0]);
    }
    col[fresh] = {};
    set_area_woods(col[fresh], {static_cast<int32_t>(area_width) * (c - 1 + i),
                                static_cast<int32_t>(area_height) * (ev_y + 2 * step)});
  }
  ev_y += step;
}

void survivor_player::set_area_woods(woods& list, area_point centre) {
  survivor_mode_manager* m = game_manager.get();
  if (!m || m->enveriment_gameobjects.empty()) return;
  auto& rnd = world().random();
  const float cx = static_cast<float>(centre.x), cy = static_cast<float>(centre.y);
  const int32_t count = rnd.range_int(5, 11);
  for (int32_t n = 0; n < count; ++n) {
    // Ten tries for a spot with nothing on woods_layer within 2.5; a piece that finds none is
    // dropped, so crowded areas end with fewer pieces than count and the loop stays bounded.
    for (int attempt = 0; attempt < 10; ++attempt) {
      const float x = rnd.range_float(cx - 16, cx + 16);
      const float y = rnd.range_float(cy - 8, cy + 8);
      world().physics().overlap_circle_all({x, y}, 2.5f, woods_layer, query_);
      if (!query_.empty()) continue;
      const int32_t pick = rnd.range_int(0, static_cast<int32_t>(m->enveriment_gameobjects.size()) - 1);
      const object_template* t = m->enveriment_gameobjects[static_cast<size_t>(pick)];
      if (!t) throw std::runtime_error("scenery template " + std::to_string(pick) + " is missing");
      list.push_back(world().instantiate(*t, {x, y, 0}, 0));
      break;
    }
  }
}

// body_, sprite_ and animator_ are left out, since awake looks them up; query_ and hit_list_ are
// refilled on each use.
void survivor_player::reflect(platform::reflector& r) {
  r.field("instance", instance);
  r.field("ui_manager", ui_manager);
  r.field("game_manager", game_manager);
  r.field("change_bullet_ui_gameobject", change_bullet_ui_gameobject);
  r.field("exp", exp);
  r.field("level", level, {0, 10000});  // the next level needs 7 x level + 5 experience
  r.field("exp_circle", exp_circle);
  r.field("speed", speed);
  r.field("attack_move_slow", attack_move_slow);
  r.field("this_arm", this_arm);
  r.field("max_hp", max_hp);
  r.field("hp", hp);
  r.field("recovery_hp", recovery_hp);
  r.field("this_zengyi", this_zengyi);
  r.field("wudi_timer", wudi_timer, counter_range);
  r.field("wudi_during", wudi_during);
  r.field("player_deskill", player_deskill, {0, 48});  // talent ids
  r.field("second_timer", second_timer, counter_range);
  r.field("d_35_timer", d_35_timer);
  r.field("d_37_timer", d_37_timer);
  r.field("d_36_bool", d_36_bool);
  r.field("d_25_timer", d_25_timer, counter_range);
  r.field("d_40_timer", d_40_timer);
  r.field("is_dead", is_dead);
  r.field("is_relife", is_relife);
  // The scenery grid's area; far out, positions lose their precision.
  r.field("ev_x", ev_x, {-1e6, 1e6});
  r.field("ev_y", ev_y, {-1e6, 1e6});
  r.field("woods_layer", woods_layer);
  r.field("woods_list", woods_list);
}
