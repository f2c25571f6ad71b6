#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/enums.hpp"
#include "data/survivor_enemy_zengyi.hpp"
#include "data/survivor_summon_zengyi.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"
#include "session/hit_event.hpp"

class survivor_hud_listener;
class survivor_run_stats;

// Owns one survival run: starts it, keeps the run clock, spawns monsters on a ring around the
// player and carries the fixed schedule of caps, batch sizes, monster kinds and bosses.
class survivor_mode_manager : public platform::behaviour {
 public:
  std::vector<const platform::object_template*> player_gameobjects;            // one per character
  std::vector<const platform::object_template*> arm_gameobjects;               // one per weapon
  std::vector<const platform::object_template*> summon_gameobjects;            // 0 spider, 1 drone
  std::vector<const platform::object_template*> enveriment_gameobjects;        // scenery
  const platform::object_template* ordinary_launcher_attack_effect = nullptr;  // hit effect
  std::vector<std::string> arm_attack_audio;                                   // firing clip per weapon
  const platform::object_template* exp_point = nullptr;                        // experience pickup
  const platform::object_template* exp_circle_perfab = nullptr;                // pickup circle
  int32_t player_id = 0;
  int32_t map_id = 0;  // 0 ordinary map, 1 dark map
  game_library::survivor_mode_arm_type arm_type = game_library::survivor_mode_arm_type::Pistol;
  bool game_is_start = false;
  game_library::survivor_enemy_zengyi enemy_zengyi;
  game_library::survivor_summon_zengyi summoner_zengyi;
  uint32_t enemy_layer = 0;  // layer mask of monster bodies
  platform::object_ref<platform::game_object> ui_manager_object;
  std::string enemy_data_textasset;
  std::string player_data_textasset;
  std::string arm_data_textasset;
  std::string deskill_textasset;
  std::string summon_data_textasset;
  int32_t enemy_count = 0;
  int32_t enemy_max_num = 15;
  float enemy_creat_timer = 0;
  float enemy_creat_cd = 1;
  int32_t creat_enemy_num = 3;
  std::vector<int32_t> monster_pool{0};
  int32_t game_time = 0;   // whole seconds
  int32_t game_timer = 0;  // fixed steps since the start
  const platform::object_template* burn_buff_perfab = nullptr;
  int32_t kill_monster_num = 0;
  const platform::object_template* small_stone_launcher = nullptr;  // third boss fragment
  // Beyond the fixed run: the difficulty tier chosen on the map tab, and the endless continuation
  // after a victory (the last schedule row, growth every minute, a boss every three minutes).
  int32_t difficulty = 0;        // 0 (the plain game) to max_difficulty
  bool is_endless = false;       // the run goes on past 12:00
  int32_t endless_boss_num = 0;  // bosses the continuation has sent so far

  static constexpr float spawn_radius = 20.0f;
  static constexpr int32_t run_end_second = 720;
  static constexpr int32_t max_difficulty = 5;
  static constexpr int32_t endless_growth_seconds = 60;
  static constexpr int32_t endless_boss_seconds = 180;
  // The run seconds at which the schedule sends the bosses of kinds 4, 5 and 6.
  static constexpr std::array<int32_t, 3> boss_seconds{240, 480, 660};

  const char* type_name() const override { return "survivor_mode_manager"; }
  void awake() override;
  void fixed_update() override;
  void reflect(platform::reflector& r) override;
  // The HUD of the scene (hidden or not), or null.
  survivor_hud_listener* hud() const;
  // The run's counter beside it, or null; found once, then kept.
  survivor_run_stats* run_stats() const;

  void game_start();
  void map_start();
  void enemy_creat();
  std::vector<platform::vec2> random_position(int32_t index, platform::vec2 point, float r);
  void timer_add();
  // The run second at which the next boss comes (after the second reached so far), or -1 when no
  // boss is left to come.
  int32_t next_boss_second() const;
  // Monster hp and attack, and monster speed, as multiples of the plain game's at this tier.
  float difficulty_strength() const { return 1 + 0.25f * static_cast<float>(difficulty); }
  float difficulty_speed() const { return 1 + 0.05f * static_cast<float>(difficulty); }
  // A won run goes on: the clock runs again past 12:00.
  void continue_endless();
  // Ours: a hit on a monster (kind: its damage_source) or on the character (player_hit_kind), for
  // the readers after the step.
  void record_hit(hit_event e) { hits_.push(std::move(e)); }
  static constexpr int32_t player_hit_kind = -1;  // a monster's hit on the character: its number only
  // Ours: hands the step's hits to the HUD's numbers and the run's statistics, in the order they
  // landed; the engine runs it after every step.
  void read_hits();

 private:
  void apply_schedule(int32_t second);
  void set_wave(int32_t max_num, int32_t batch);
  void creat_boss(int32_t kind);
  void grow_multipliers();
  void endless_second(int32_t second);
  std::string spawn_error_;  // last spawn failure reported, so it is logged once
  mutable platform::object_ref<survivor_run_stats> stats_;
  hit_buffer hits_;
};
