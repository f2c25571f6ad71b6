#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "combat/battle_port.hpp"
#include "data/enums.hpp"
#include "data/ordered_int_map.hpp"
#include "data/skill.hpp"
#include "data/zengyi.hpp"
#include "defense/side_targets.hpp"
#include "platform/behaviour.hpp"
#include "platform/field_range.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"

class creature;
class defense_hud_listener;
class local_manager;
namespace game_library {
struct enemy_textasset;
struct soldiers_deskill;
}  // namespace game_library

// A spawn rectangle as four floats: x min, x max, y min, y max.
struct spawn_rect {
  float x = 0;  // x min
  float y = 0;  // x max
  float z = 0;  // y min
  float w = 0;  // y max

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("x", s.x);
    f("y", s.y);
    f("z", s.z);
    f("w", s.w);
  }
};

// One defense battle: the two side lists every targeting and damage routine reads, the gold, the
// population counters, the waves and their spawning, the two battle-wide modifiers, the chosen
// hero, the once-a-second and ten-a-second bookkeeping, the soldier panel and the end of the battle.
// What it shows goes through the defense_hud_listener on its object (the screen's widgets live there).
// One class across files by concern: game_manager.cpp (life cycle, start-up, the room, the fields),
// _sides (lookups and the battle_port), _waves, _gold (gold, the end, the retreat), _controls (speed,
// pause, coupon, drag), _screen (texts, soldier panel, build spots) and _talents.
//
// Creatures add themselves to `players` or `enemys` when they start and leave them when they are
// destroyed, so a list never holds a creature that is gone. The creatures reach it as their
// battle_port, which it becomes when it wakes.
class game_manager : public platform::behaviour, public battle_port {
 public:
  static game_manager* instance;  // the battle of the scene; set when the manager is created
  // The full-screen element under the battle screen: a press there drags the view.
  static constexpr const char* drag_background_name = "额外点击检测";

  // Sides and economy.
  std::vector<platform::object_ref<creature>> players;  // living creatures of the player's side (base, hero, soldiers)
  std::vector<platform::object_ref<creature>> enemys;   // living attackers
  int32_t glod_coin = 0;                                // the battle's gold
  // What the console may set: gold far past any battle, bonuses of the battle-wide records.
  static constexpr platform::field_range gold_range{0, 1e9};
  static constexpr platform::field_range bonus_range{-1000, 1000};
  int32_t max_man_num = 2;                   // population cap of summoned soldiers
  int32_t now_man_num = 0;                   // soldiers counted against the cap
  std::vector<spawn_rect> creat_enemy_area;  // spawn rectangles (x min, x max, y min, y max)

  // Waves.
  int32_t wave = 0;                    // current or last wave; 0 before the first
  bool is_start_wave = false;          // a wave is being fought
  std::vector<int32_t> enemy_pool{0};  // enemy kinds ordinary waves may draw
  int32_t max_position = 0;            // highest spawn rectangle of ordinary spawns (at most 4)
  int32_t wave_timer = 0;              // whole seconds since the wave started
  int32_t wave_end_check_timer = 0;    // once-a-second runs counted towards arming the wave end
  bool wave_end_check = false;         // the wave-end test is armed

  // Templates.
  std::vector<const platform::object_template*> player_gameobjects;            // soldier creatures by soldier id
  std::vector<const platform::object_template*> enemy_gameobjects;             // enemy creatures by enemy id
  std::vector<const platform::object_template*> arm_gameobjects;               // weapon objects by weapon id
  std::vector<const platform::object_template*> launcher_gameobjects;          // projectiles by weapon id
  const platform::object_template* ordinary_launcher_attack_effect = nullptr;  // bullet impact
  const platform::object_template* rocket_attack_effect = nullptr;             // explosion (a bomb_collision)
  std::vector<const platform::object_template*> hero_mainbases;                // the base by hero id
  std::vector<const platform::object_template*> hero_perfabs;                  // the hero creature by hero id
  std::vector<std::string> arm_attack_clip;                                    // firing sound by weapon id
  const platform::object_template* pain_model_perfab = nullptr;                // the damage-test dummy

  // Periodic work.
  int32_t second_function_timer = 0;          // fixed steps towards the next once-a-second run
  int32_t second_pre_ten_function_timer = 0;  // fixed steps towards the next tenth-of-a-second run

  // Speed, pause and the view (the buttons and texts are the screen's, defense_hud).
  int32_t fps_count = 0;               // frames drawn since the last frame-rate display
  float game_speed = 1;                // chosen speed factor: 1, 2 or 4
  bool is_stop_time = false;           // paused
  bool is_four_speed = false;          // four-fold speed is allowed in this battle
  platform::vec2 old_mouse_position;   // pointer at the last drag step
  bool is_drag_screen = false;         // a view drag is in progress
  bool have_flower = false;            // the camera follows a creature; no dragging
  game_library::zengyi player_zengyi;  // shared modifier of the player's side
  game_library::zengyi enemy_zengyi;   // shared modifier of the attackers

  // Soldier talent choice (the cards are the screen's).
  int32_t now_select_soldier_deskill_id = -1;          // card last tapped; -1 none
  std::vector<int32_t> boss_soldier_deskill_pool;      // ids offered after boss waves
  std::vector<int32_t> ordinary_soldier_deskill_pool;  // ids offered after other waves
  std::vector<int32_t> player_select_soldier_deskill;  // every talent applied, in order

  // Soldier panel (its entries are the screen's).
  bool is_return = false;  // the next switch builds the dismiss list

  // Hero.
  int32_t skill_index = 0;                                    // next free skill slot
  int32_t select_hero = 0;                                    // hero id of this battle (0 to 3)
  int32_t hero_level = 0;                                     // that hero's saved level
  std::array<float, 4> hero_values{};                         // hero numbers; [0] is hero 3's health cost per attack
  platform::object_ref<platform::game_object> hero_mainbase;  // the placed base
  game_library::ordered_int_map can_summon_soldier_type;      // soldiers on sale: weapon id -> soldier id
  uint32_t laser_check_layer = 0;                             // layer mask of beam weapons

  // Buildings (the spots are the screen's).
  uint32_t building_layer = 0;                    // layer mask of building spaces
  std::vector<std::string> all_building_sprites;  // picture per building id
  std::string default_sprite;                     // picture of an empty space

  int32_t summon_solider_num = 0;    // player creatures that have started
  float get_gold_coin_wave_end = 0;  // wave-end gold interest rate

  const char* type_name() const override { return "game_manager"; }
  void awake() override;
  void start() override;
  void fixed_update() override;
  void update() override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  // Up to `count` creatures of team `c`, nearest first, each closer than 100 units; never the asker.
  std::vector<creature*> get_nearest_creature(platform::vec2 position, game_library::creature_team c,
                                              int32_t count) const;
  // The same into `out` (cleared first), which keeps its memory: no allocation once it has grown.
  void get_nearest_creature(platform::vec2 position, game_library::creature_team c, int32_t count,
                            std::vector<creature*>& out) const override;
  // The answer of the side `searcher` searches, indexed at the start of the target round.
  bool round_target(platform::vec2 here, game_library::creature_team searcher, creature*& out) const override;
  // Selection sort by descending find_rank (the earliest of equal ranks wins each pass), done in
  // n log n steps with the same outcome.
  static void sort_creat_list_by_find_rank(std::vector<platform::object_ref<creature>>& l);
  // Ours: entry `index` of one of the template lists; throws naming what is missing.
  static const platform::object_template& battle_template(const std::vector<const platform::object_template*>& list,
                                                          int32_t index, const char* what);
  void add_glod_coin(int32_t value) override;  // negative spends; no bound

  // Waves and creatures.
  void start_wave();  // the wave button
  void creat_boss();
  // Ours: the kind wave `wave` adds to the pool as it starts (1 at wave 2, 2 at 3, 3 at 5, 5 at 8,
  // 7 at 11), -1 for none; and the boss a boss wave brings (kind 4 before wave 20, kind 9 after).
  static int32_t pool_growth(int32_t wave);
  static int32_t boss_of(int32_t wave);
  platform::sequence creat_enemy(int32_t value);  // spends the wave's weight budget, 20 spawns a frame
  // Makes soldier `id` (player team) or enemy `id` (any other team) at `p` with weapon `arm_id`; a
  // false `remove_maxmannum` keeps a soldier's death from giving back a population place.
  creature* creat_creature(int32_t id, game_library::creature_team c, platform::vec2 p, int32_t arm_id,
                           bool remove_maxmannum) override;
  void wave_end_check_run();
  void second_function();
  void second_pre_ten_function();

  // Screen.
  void display_glod_coin();
  void display_wave();
  void display_fps();
  void ui_start();
  void hero_start();
  void enable_skill(const game_library::skill& s);  // shows the next skill slot and binds it
  void change_speed();                              // 1 -> 2 -> 4 (with a coupon) -> 1
  void stop_time();                                 // the pause toggle
  void four_speed_button_click();                   // spends a coupon for four-fold speed
  void check_end_game();
  void back_menu();
  // Ours: the coins back_menu puts in the save now (three tenths of a tenth of the gold; none from
  // the damage-test room).
  int32_t back_menu_coins() const;
  void fall_back_button_click();  // retreats with the gold the offer announced
  // Ours: what the back-to-menu buttons would add to the save now (the battle's goal counted).
  int32_t coins_leaving_pays() const;
  // Ours: leaves as the back-to-menu button does, then the same battle starts afresh.
  void play_again();
  // Ours: after a victory the waves go on.
  void go_on();
  void drag_screen();  // a press on the background drags the view

  // Buildings (not built yet).
  void building_start();
  void building_update();

  // Soldier panel.
  void summon_soldier_plane_open_button_click();
  void summon_return_solider_button_click();
  // Soldier talents: the pools filled at the start, the three-card choice opened after every wave.
  void ordinary_soldier_deskill_start();
  void boss_soldier_deskill_start();
  void open_soldier_deskill_plane();
  void sure_select_soldier_deskill();
  void use_soldier_deskill(int32_t id);

  // Ours: the population text, refreshed whenever the soldiers counted or the cap change (a death
  // that frees a place included) and when the panel slides in.
  void refresh_now_man_num_text();
  // Ours: a talent choice is open; the choices of later wave ends wait behind it, each with its cards
  // (drawn at its own wave's end), and each confirm takes one pick and opens the next.
  bool soldier_deskill_open = false;
  std::vector<std::vector<int32_t>> waiting_soldier_deskill;
  // Ours: true once the once-a-second check stopped the battle (no side left and no gold to rebuild);
  // the base's fall stops it by itself (the game speed drops to 0 and the back-to-menu button shows).
  bool game_over = false;

  // Ours: four-fold speed in the damage-test room, or the coupon question when the save holds coupons.
  void speed_controls_start();
  // Ours: shows the retreat offer with a tenth of the gold, the amount a retreat then pays.
  void offer_fall_back();
  // Ours: the gold the last retreat offer announced; -1 before any offer.
  int32_t fall_back_glod_coin = -1;
  // Ours: this battle is the damage-test room (its scene's name holds "pain_room").
  bool is_pain_room() const;
  // Ours: the room's dummy at (0, 4) with the attackers' shared bonuses.
  void place_pain_model();
  // Ours: the screen on the manager's object (null without one).
  defense_hud_listener* hud() const;

  // The battle as its creatures see it (battle_port); the rest of the port is above.
  const side_list& player_side() const override { return players; }
  const side_list& enemy_side() const override { return enemys; }
  void join_player_side(creature& c) override;
  void join_enemy_side(creature& c) override;
  void leave_sides(const creature& c) override;
  const template_list& arm_templates() const override { return arm_gameobjects; }
  const template_list& launcher_templates() const override { return launcher_gameobjects; }
  void share_launcher(int32_t to, int32_t from) override;
  const platform::object_template* impact_template() const override { return ordinary_launcher_attack_effect; }
  const platform::object_template* explosion_template() const override { return rocket_attack_effect; }
  const std::vector<std::string>& attack_clips() const override { return arm_attack_clip; }
  void add_started_soldier() override { ++summon_solider_num; }
  int32_t started_soldiers() const override { return summon_solider_num; }
  void free_population_place() override { --now_man_num; }
  bool has_soldier_deskill(int32_t id) const override;
  void record_hit(hit_event e) override { hits_.push(std::move(e)); }
  // Ours: hands the step's hits to their readers, in the order they landed: the creature hit (the
  // dummy's report) and the gold of kills. The engine runs it after every step.
  void read_hits();
  game_library::zengyi& player_side_zengyi() override { return player_zengyi; }
  battle_leader leader() const override { return {select_hero, hero_level, hero_values[0]}; }
  uint32_t beam_layer() const override { return laser_check_layer; }
  uint32_t clear_line_layer() const override;
  void base_fallen() override;

 private:
  hit_buffer hits_;  // this step's hits
  // Back to the menu at normal speed, banking `banked` gold in the save (none from the damage-test room;
  // after a victory what its progression says), left by `how` ("retreat" or "left"), even when the save
  // fails (the player is told); with `next_scene` that scene instead of the menu.
  void leave_battle(int32_t banked, const std::string& how, const std::string& next_scene = {});
  // Adds `banked` (never less than nothing) to the saved coins; a save error is logged and told.
  void bank_coins(int32_t banked);
  // The side lists indexed for the target searches: the round's, and the chain's nearest few.
  mutable side_targets player_targets_, enemy_targets_;
  // The tables of the current language; throws when the scene has no localization manager.
  static const local_manager& battle_tables();
  static std::vector<game_library::enemy_textasset> battle_enemy_table();
  static std::vector<game_library::soldiers_deskill> soldier_deskill_table();
  // Shows a choice of the talents `ids` (and how many more wait).
  void show_soldier_deskill_cards(const std::vector<int32_t>& ids);
  std::array<int32_t, 2> shown_man_num_{-1, -1};  // the cap and the count the population text shows
};
