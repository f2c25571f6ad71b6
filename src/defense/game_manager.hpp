#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/enums.hpp"
#include "data/ordered_int_map.hpp"
#include "data/skill.hpp"
#include "data/zengyi.hpp"
#include "platform/animator.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"

class creature;
namespace game_library {
struct soldiers_deskill;
}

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
//
// Creatures add themselves to `players` or `enemys` when they start and leave them when they are
// destroyed, so a list never holds a creature that is gone.
class game_manager : public platform::behaviour {
 public:
  static game_manager* instance;  // the battle of the scene; set when the manager is created
  // The full-screen element under the battle screen: a press there drags the view.
  static constexpr const char* drag_background_name = "额外点击检测";

  // Sides and economy.
  std::vector<platform::object_ref<creature>> players;  // living creatures of the player's side (base, hero, soldiers)
  std::vector<platform::object_ref<creature>> enemys;   // living attackers
  int32_t glod_coin = 0;                                // the battle's gold
  int32_t max_man_num = 2;                              // population cap of summoned soldiers
  int32_t now_man_num = 0;                              // soldiers counted against the cap
  std::vector<spawn_rect> creat_enemy_area;             // spawn rectangles (x min, x max, y min, y max)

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

  // Battle screen.
  platform::object_ref<platform::ui_text> glod_coin_text;        // gold display
  platform::object_ref<platform::ui_text> wave_text;             // wave display
  platform::object_ref<platform::ui_text> fps_text;              // frame-rate display
  platform::object_ref<platform::ui_button> wave_button;         // starts the next wave; hidden while one runs
  int32_t fps_count = 0;                                         // frames drawn since the last frame-rate display
  platform::object_ref<platform::ui_button> game_speed_button;   // cycles the speed; its child text shows it
  float game_speed = 1;                                          // chosen speed factor: 1, 2 or 4
  platform::object_ref<platform::ui_button> stop_button;         // pause toggle
  std::array<std::string, 2> stop_button_image;                  // icons on the pause button: paused, running
  bool is_stop_time = false;                                     // paused
  bool is_four_speed = false;                                    // four-fold speed is allowed in this battle
  platform::object_ref<platform::ui_button> four_speed_button;   // spends a coupon; parent = the question panel
  platform::object_ref<platform::ui_button> back_menu_button;    // leaves; shown at the end of the battle
  platform::object_ref<platform::ui_button> return_menu_button;  // leaves at any time
  platform::object_ref<platform::game_object> fall_back_plane;   // retreat offer
  platform::object_ref<platform::ui_button> fall_back_button;    // retreat confirm
  platform::vec2 old_mouse_position;                             // pointer at the last drag step
  bool is_drag_screen = false;                                   // a view drag is in progress
  bool have_flower = false;                                      // the camera follows a creature; no dragging
  game_library::zengyi player_zengyi;                            // shared modifier of the player's side
  game_library::zengyi enemy_zengyi;                             // shared modifier of the attackers

  // Soldier talent choice.
  platform::object_ref<platform::game_object> soldier_deskill_plane;             // the choice panel
  const platform::object_template* soldier_deskill_button_perfab = nullptr;      // one card: a button with a text child
  platform::object_ref<platform::game_object> soldier_deskill_button_transform;  // parent of the cards
  platform::object_ref<platform::ui_button> sure_select_soldier_deskill_button;  // confirm
  platform::object_ref<platform::ui_text> soldier_deskill_info_text;             // description of the card last tapped
  int32_t now_select_soldier_deskill_id = -1;                                    // card last tapped; -1 none
  std::vector<int32_t> boss_soldier_deskill_pool;                                // ids offered after boss waves
  std::vector<int32_t> ordinary_soldier_deskill_pool;                            // ids offered after other waves
  std::vector<int32_t> player_select_soldier_deskill;                            // every talent applied, in order

  // Soldier panel.
  const platform::object_template* soldier_button_perfab = nullptr;            // one summon_solider_button entry
  platform::object_ref<platform::game_object> soldiers_transform;              // parent of the entries
  platform::object_ref<platform::ui_text> now_man_num_text;                    // population text
  platform::object_ref<platform::ui_button> summon_soldier_plane_open_button;  // slides the panel in and out
  platform::object_ref<platform::ui_button> summon_return_solider_button;      // summon list / dismiss list
  std::array<std::string, 2> summon_return_solider_button_bg;       // icons on the switch: summon list, dismiss list
  bool is_return = false;                                           // the next switch builds the dismiss list
  platform::object_ref<platform::animator> summon_soldier_plane_a;  // the panel; flag "enter" = panel in

  // Hero.
  std::vector<platform::object_ref<platform::ui_button>> skill_button_list;  // hero skill slots, filled in order
  int32_t skill_index = 0;                                                   // next free skill slot
  int32_t select_hero = 0;                                                   // hero id of this battle (0 to 3)
  int32_t hero_level = 0;                                                    // that hero's saved level
  std::array<float, 4> hero_values{};                         // hero numbers; [0] is hero 3's health cost per attack
  platform::object_ref<platform::game_object> hero_mainbase;  // the placed base
  game_library::ordered_int_map can_summon_soldier_type;      // soldiers on sale: weapon id -> soldier id
  uint32_t laser_check_layer = 0;                             // layer mask of beam weapons

  // Buildings.
  uint32_t building_layer = 0;                                                   // layer mask of building spaces
  std::vector<platform::object_ref<platform::game_object>> all_building_spaces;  // the spaces
  std::vector<std::string> all_building_sprites;                                 // picture per building id
  std::string default_sprite;                                                    // picture of an empty space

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
                            std::vector<creature*>& out) const;
  // Selection sort by descending find_rank (the earliest of equal ranks wins each pass).
  static void sort_creat_list_by_find_rank(std::vector<platform::object_ref<creature>>& l);
  // Ours: entry `index` of one of the template lists; throws naming what is missing.
  static const platform::object_template& battle_template(const std::vector<const platform::object_template*>& list,
                                                          int32_t index, const char* what);
  void add_glod_coin(int32_t value);  // negative spends; no bound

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
                           bool remove_maxmannum);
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
  void show_game_speed();                           // ours: the speed button's label, "x" and the speed
  void show_fps_text();                             // ours: the frame rate shows only with its option on
  void stop_time();                                 // the pause toggle
  void four_speed_button_click();                   // spends a coupon for four-fold speed
  void check_end_game();
  void back_menu();
  // Ours: the coins back_menu puts in the save now (three tenths of a tenth of the gold; none from
  // the damage-test room).
  int32_t back_menu_coins() const;
  void fall_back_button_click();  // retreats with the gold the offer announced
  void drag_screen();             // a press on the background drags the view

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

  // Ours: the population text, refreshed after a summon, a dismiss and when the panel slides in.
  void refresh_now_man_num_text();
  // Ours: the talent cards' background, untapped and tapped (the tapped one stands out).
  std::array<platform::color, 2> soldier_deskill_button_select_tints{};
  // Ours: true once the once-a-second check stopped the battle (no side left and no gold to rebuild);
  // the base's fall stops it by itself (the game speed drops to 0 and the back-to-menu button shows).
  bool game_over = false;

  // Ours: the speed, pause, retreat and coupon buttons' actions and the coupon question (from ui_start).
  void speed_controls_start();
  // Ours: shows the retreat offer with a tenth of the gold, the amount a retreat then pays.
  void offer_fall_back();
  // Ours: the gold the last retreat offer announced; -1 before any offer.
  int32_t fall_back_glod_coin = -1;
  // Ours: this battle is the damage-test room (its scene's name holds "pain_room").
  bool is_pain_room() const;
  // Ours: the room's dummy at (0, 4) with the attackers' shared bonuses.
  void place_pain_model();

 private:
  std::array<int32_t, 4> shown_wave_key_{};  // what the wave text shows now (wave, timer, language)
  // Back to the menu at normal speed, banking `banked` gold in the save (none from the damage-test room).
  void leave_battle(int32_t banked);

  // Soldier talent cards.
  void add_soldier_deskill_card(int32_t position, const game_library::soldiers_deskill& talent);
  void soldier_deskill_card_click(platform::game_object& card, int32_t id);
  void clear_soldier_deskill_cards();
};
