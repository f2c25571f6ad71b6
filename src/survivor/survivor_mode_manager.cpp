/*
 * Drives a survival run from fixed steps: game_start builds the player, pickup circle and camera
 * follow, then sets the flag that lets fixed_update work. Each step first tries to spawn a batch
 * through the monster pool, then advances the clock, whose whole seconds trigger the schedule, the
 * growth of the monster multipliers and the end panel. The schedule changes the cap, batch size
 * and kinds that the next spawns read. Hits recorded during a step wait in a buffer until
 * read_hits passes them to the HUD and the statistics after it.
 */
#include "survivor/survivor_mode_manager.hpp"

#include "platform/log.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/light2d.hpp"
#include "platform/reflector.hpp"
#include "save/game_settings.hpp"
#include "session/data_transform.hpp"
#include "survivor/camera_flower.hpp"
#include "survivor/survivor_hud_listener.hpp"
#include "survivor/survivor_mode_enemy_object_pool.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_run_stats.hpp"
#include "survivor/whole_part.hpp"

using namespace platform;

namespace {
// A null entry counts as missing just like an index out of range, so callers can use the returned
// reference without a check.
const object_template& checked_template(const std::vector<const object_template*>& list, int32_t index,
                                        const char* what) {
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
    throw std::out_of_range(std::string("no ") + what + " template " + std::to_string(index) + " (" +
                            std::to_string(list.size()) + " templates)");
  return *list[static_cast<size_t>(index)];
}

// Falls back to the origin while no player exists, so spawning and following still have a point to
// work from.
vec2 player_position() {
  survivor_player* p = survivor_player::instance;
  return p ? p->owner().position().xy() : vec2{};
}
}  // namespace

void survivor_mode_manager::awake() {
  world().after_step(*this, [this] { read_hits(); });
  // The HUD stays hidden while the character is being chosen.
  if (auto* ui = world().find_object_of_type<survivor_hud_listener>(true)) {
    // The reference is kept because game_start needs it to show the hidden object again.
    ui_manager_object = &ui->owner();
    ui->owner().set_active(false);
  }
  if (auto* d = data_transform::find()) map_id = d->map_id;
  difficulty = game_settings::load().chosen_difficulty();
}

void survivor_mode_manager::game_start() {
  data_transform::bgm_audio_change(data_transform::bgm_type::fight);
  enemy_zengyi = {};
  summoner_zengyi = {};
  // Must follow the two resets above, since it adds the map's bonus to the multipliers and a later
  // reset would wipe it out.
  map_start();
  if (auto* d = data_transform::find()) d->game_mode = game_library::game_mode::survivor;
  if (auto* ui = ui_manager_object.get()) ui->set_active(true);
  game_object* player = world().instantiate(checked_template(player_gameobjects, player_id, "player"), {}, 0);
  if (!exp_circle_perfab) throw std::runtime_error("the run manager has no pickup circle template");
  game_object* circle = world().instantiate(*exp_circle_perfab, {}, 0, player);
  if (auto* p = player->get_component<survivor_player>()) p->exp_circle = circle;
  if (camera* cam = world().main_camera()) {
    // An existing follower is reused, so the camera doesn't gain a second one when it already has
    // it.
    auto* follow = cam->owner().get_component<camera_flower>();
    if (!follow) follow = &cam->owner().add_component<camera_flower>();
    follow->trage_transform = player;
  }
  // Set last: if a template is missing, the exception leaves the flag as it was and a first start
  // never begins its clock.
  game_is_start = true;
}

// Map 1 starts with stronger monsters and no global light; other maps keep the reset multipliers
// and their lighting.
void survivor_mode_manager::map_start() {
  if (map_id != 1) return;
  enemy_zengyi.attack += 0.1f;
  enemy_zengyi.hp += 0.2f;
  if (game_object* g = world().find("Global Light 2D", true))
    if (auto* l = g->get_component<light2d>()) l->intensity = 0;
}

void survivor_mode_manager::fixed_update() {
  if (!game_is_start) return;
  // A batch that cannot be made (a damaged monster table) is reported once and skipped; the run
  // clock goes on, so the run can still end.
  try {
    enemy_creat();
    spawn_error_.clear();
  } catch (const std::exception& e) {
    if (spawn_error_ != e.what())
      platform::log::exception(e.what(), "survivor_mode_manager.enemy_creat on '" + owner().path() + "'");
    spawn_error_ = e.what();
    // Without this the timer would stay past the cooldown and the failed batch would be tried
    // again on every step.
    enemy_creat_timer = 0;
  }
  timer_add();
  owner().set_position(vec3(player_position()));
}

void survivor_mode_manager::enemy_creat() {
  enemy_creat_timer += 0.02f;
  // The timer is kept at the cap, so a whole batch follows as soon as a place frees up.
  if (!(enemy_creat_timer > enemy_creat_cd) || enemy_count >= enemy_max_num) return;
  auto* pool = survivor_mode_enemy_object_pool::instance;
  if (!pool) throw std::runtime_error("no monster pool in the scene");
  // The cap is tested once per batch, not per monster: with 14 alive, a cap of 15 and a batch of
  // 3, all three are still requested.
  auto points = random_position(creat_enemy_num, player_position(), spawn_radius);
  for (vec2 p : points) {
    // The drawn position serves directly as the kind. This matches the list's contents because it
    // starts with 0 and the schedule appends 1, 2 and 3 in order.
    int32_t kind = world().random().range_int(0, static_cast<int32_t>(monster_pool.size()) - 1);
    pool->creat_enemy(kind, vec3(p));
  }
  enemy_creat_timer = 0;
}

// Points lie exactly r away at random angles and may coincide; an angle of 90 degrees with r 20
// gives the point 20 units above. A count of zero or less gives an empty list.
std::vector<vec2> survivor_mode_manager::random_position(int32_t index, vec2 point, float r) {
  std::vector<vec2> out;
  out.reserve(static_cast<size_t>(std::max(0, index)));
  for (int32_t i = 0; i < index; ++i) {
    float a = world().random().range_float(0, 360) * deg_to_rad;
    out.push_back(point + vec2{std::cos(a), std::sin(a)} * r);
  }
  return out;
}

void survivor_mode_manager::timer_add() {
  ++game_timer;
  // Fifty steps of 0.02 seconds make one second, so everything below runs once per second of play.
  if (game_timer % 50 != 0) return;
  ++game_time;
  apply_schedule(game_time);
  if (game_time == 720)
    if (auto* ui = hud()) ui->reward();
  // Second 720 itself still takes the two-minute branch, even in an endless run, so the first
  // endless growth comes at 780.
  if (is_endless && game_time > run_end_second) endless_second(game_time);
  else if (game_time % 120 == 0) grow_multipliers();
}

void survivor_mode_manager::continue_endless() { is_endless = true; }

// Past 12:00 the last row of the schedule holds; the monsters grow every minute and the three
// bosses come again in turn every three minutes.
void survivor_mode_manager::endless_second(int32_t second) {
  const int32_t past = second - run_end_second;
  // With the counter starting at 0, kinds 4, 5 and 6 come at 900, 1080 and 1260, then 4 again at
  // 1440. The boss is created before the growth due in the same second.
  if (past % endless_boss_seconds == 0) creat_boss(4 + endless_boss_num++ % 3);
  if (past % endless_growth_seconds == 0) grow_multipliers();
}

survivor_hud_listener* survivor_mode_manager::hud() const {
  if (game_object* o = ui_manager_object.get())
    if (auto* ui = o->get_component<survivor_hud_listener>()) return ui;
  // The search includes inactive objects, so a hidden HUD is found too.
  return world().find_object_of_type<survivor_hud_listener>(true);
}

void survivor_mode_manager::read_hits() {
  if (hits_.empty()) return;
  survivor_hud_listener* ui = hud();
  survivor_run_stats* stats = run_stats();
  // A target that is already gone loses only its number; its damage still reaches the statistics.
  for (const hit_event& e : hits_.take()) {
    const auto from = static_cast<damage_source>(e.kind);
    // A reload's slain monster shows no number.
    if (game_object* t = e.target.get(); ui && t && from != damage_source::reload_kill)
      ui->pain_num_creat(*t, whole_part(e.amount), e.crit);
    // What the character takes is counted where it is taken (the number shows the monster's attack).
    if (stats && e.kind != player_hit_kind) stats->add_damage(from, e.amount);
  }
}

survivor_run_stats* survivor_mode_manager::run_stats() const {
  // A failed lookup is not remembered, so a counter added later is still found.
  if (survivor_run_stats* s = stats_.get()) return s;
  stats_ = owner().get_component<survivor_run_stats>();
  return stats_.get();
}

void survivor_mode_manager::set_wave(int32_t max_num, int32_t batch) {
  enemy_max_num = max_num;
  creat_enemy_num = batch;
}

// Seconds are matched exactly, and values hold until a later entry changes them.
void survivor_mode_manager::apply_schedule(int32_t second) {
  switch (second) {
    case 90: set_wave(30, 6); break;
    // The batch size stays at the 6 set at second 90.
    case 120:
      enemy_max_num = 40;
      monster_pool.push_back(1);
      break;
    case 150: set_wave(50, 7); break;
    case boss_seconds[0]:
      set_wave(75, 9);
      creat_boss(4);
      break;
    case 300:
      set_wave(90, 10);
      monster_pool.push_back(2);
      monster_pool.push_back(3);
      break;
    case 390: set_wave(120, 12); break;
    case boss_seconds[1]:
      set_wave(135, 13);
      creat_boss(5);
      break;
    case 540: set_wave(150, 14); break;
    case 600: set_wave(180, 16); break;
    case boss_seconds[2]:
      set_wave(210, 20);
      creat_boss(6);
      break;
    default: break;
  }
}

int32_t survivor_mode_manager::next_boss_second() const {
  // The comparison is strict: at second 240 the answer is already 480.
  for (int32_t s : boss_seconds)
    if (s > game_time) return s;
  // A continued run: the next of the bosses that come every three minutes after 12:00.
  if (is_endless) return run_end_second + endless_boss_seconds * (endless_boss_num + 1);
  return -1;
}

// Bosses ignore the cap and the cooldown, so a full field doesn't delay them.
void survivor_mode_manager::creat_boss(int32_t kind) {
  auto* pool = survivor_mode_enemy_object_pool::instance;
  if (!pool) throw std::runtime_error("no monster pool in the scene");
  vec2 p = random_position(1, player_position(), spawn_radius).front();
  pool->creat_enemy(kind, vec3(p));
}

// The steps add up rather than compound. Six growths by second 720 add 1.2 to attack and hp, or
// 2.4 to hp on map 1.
void survivor_mode_manager::grow_multipliers() {
  enemy_zengyi.attack += 0.2f;
  enemy_zengyi.hp += 0.2f;
  if (map_id == 1) enemy_zengyi.hp += 0.2f;
}

void survivor_mode_manager::reflect(platform::reflector& r) {
  r.field("player_gameobjects", player_gameobjects);
  r.field("arm_gameobjects", arm_gameobjects);
  r.field("summon_gameobjects", summon_gameobjects);
  r.field("enveriment_gameobjects", enveriment_gameobjects);
  r.field("ordinary_launcher_attack_effect", ordinary_launcher_attack_effect);
  r.field("arm_attack_audio", arm_attack_audio);
  r.field("exp_point", exp_point);
  r.field("exp_circle_perfab", exp_circle_perfab);
  r.field("player_id", player_id, {0, 2});
  r.field("map_id", map_id, {0, 1});
  r.field("arm_type", arm_type);
  r.field("game_is_start", game_is_start);
  r.field("enemy_zengyi", enemy_zengyi);
  r.field("summoner_zengyi", summoner_zengyi);
  r.field("enemy_layer", enemy_layer);
  r.field("ui_manager_object", ui_manager_object);
  r.field("enemy_data_textasset", enemy_data_textasset);
  r.field("player_data_textasset", player_data_textasset);
  r.field("arm_data_textasset", arm_data_textasset);
  r.field("deskill_textasset", deskill_textasset);
  r.field("summon_data_textasset", summon_data_textasset);
  r.field("enemy_count", enemy_count, counter_range);
  // The schedule's peak is 210 monsters in batches of 20; the console allows some headroom.
  r.field("enemy_max_num", enemy_max_num, {0, 1000});
  r.field("enemy_creat_timer", enemy_creat_timer);
  r.field("enemy_creat_cd", enemy_creat_cd);
  r.field("creat_enemy_num", creat_enemy_num, {0, 100});
  r.field("monster_pool", monster_pool, {0, 3});  // ordinary kinds
  // Moving the clock past a scheduled second skips that entry, including its boss or new kinds.
  r.field("game_time", game_time, counter_range);
  r.field("game_timer", game_timer, counter_range);
  r.field("burn_buff_perfab", burn_buff_perfab);
  r.field("kill_monster_num", kill_monster_num, counter_range);
  r.field("small_stone_launcher", small_stone_launcher);
  r.field("difficulty", difficulty, {0, max_difficulty});
  r.field("is_endless", is_endless);
  // Changing this shifts which boss comes next and the second next_boss_second reports, while
  // endless_second still sends bosses by the clock.
  r.field("endless_boss_num", endless_boss_num, counter_range);
}
