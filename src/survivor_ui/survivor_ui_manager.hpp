#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "data/survivor_deskill.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"
#include "platform/ring_queue.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"
#include "shell/ui_sprite.hpp"
#include "survivor/survivor_hud_listener.hpp"

class survivor_mode_manager;
class survivor_player;
class survivor_enemy;

// The HUD of a survival run: health, experience, level, time left and magazine; the level-up talent
// choice with the effect of every talent; the push-back burst after a choice or a revive; damage
// numbers; the reload, auto-aim and pause buttons; and the end-of-run, revive and ad panels.
class survivor_ui_manager : public survivor_hud_listener {
 public:
  struct pain_num {
    platform::object_ref<platform::game_object> target;
    int32_t pain = 0;
    bool is_crit = false;

    // Calls f(key, field) for every field, in declaration order.
    template <class Self, class F>
    static void visit(Self& s, F&& f) {
      f("target", s.target);
      f("pain", s.pain);
      f("is_crit", s.is_crit);
    }
  };
  enum class panel { none, deskill, reward, relife, ad, pause };

  platform::object_ref<survivor_mode_manager> manager;
  platform::object_ref<platform::ui_joystick> left_handle;   // movement stick
  platform::object_ref<platform::ui_joystick> right_handle;  // aiming stick
  const platform::object_template* pain_num_text = nullptr;  // damage-number template
  platform::object_ref<platform::ui_slider> hp_slider;
  platform::object_ref<platform::ui_text> hp_text;
  platform::object_ref<platform::ui_slider> exp_slider;  // its maximum is set on each level-up
  platform::object_ref<platform::ui_text> level_text;
  platform::object_ref<platform::ui_text> timer_ui;                // time left
  std::vector<platform::object_ref<survivor_enemy>> jitui_enemys;  // caught by the latest push-back
  // The talent choice: confirm button, description, card container, card template, the panel.
  platform::object_ref<platform::ui_button> sure_select;
  platform::object_ref<platform::ui_text> deskill_info;
  platform::object_ref<platform::game_object> deskill_transform;
  const platform::object_template* deskill_perfab = nullptr;
  platform::object_ref<platform::game_object> deskill_plane;
  int32_t now_select_deskill_id = -1;                      // talent on the card last clicked; -1 none
  bool is_second_select_deskill = false;                   // the panel is talent 20's extra choice
  std::vector<int32_t> deskill_pool;                       // talents that can still be offered (may repeat)
  std::vector<int32_t> banished_deskill;                   // never offered again in this run
  std::array<ui_sprite, 2> deskill_button_select_sprites;  // card background: normal, selected
  platform::object_ref<platform::ui_text> bullet_num_text;
  platform::object_ref<platform::ui_button> change_bullet_button;
  bool is_auto_attack = false;
  platform::object_ref<platform::ui_button> auto_attack_button;
  std::array<ui_sprite, 2> auto_attack_button_state;  // off, on
  platform::object_ref<platform::ui_button> stop_button;
  std::array<ui_sprite, 2> stop_button_image;  // while paused, while running

  // End of run.
  platform::object_ref<platform::game_object> reward_plane;
  platform::object_ref<platform::ui_text> reward_plane_title;
  platform::object_ref<platform::ui_button> reward_button;       // collect, back to the selection
  platform::object_ref<platform::ui_button> restart_button;      // collect, same run again at once
  platform::object_ref<platform::ui_button> open_relife_button;  // failed run: the revive offer
  platform::object_ref<platform::ui_text> survivour_timer_text;
  platform::object_ref<platform::ui_text> survivour_timer_level;
  platform::object_ref<platform::ui_text> kill_enemy_text;
  platform::object_ref<platform::ui_text> reward_text;
  // Revive.
  platform::object_ref<platform::game_object> relife_plane;
  platform::object_ref<platform::ui_text> relife_coin_num_text;
  platform::object_ref<platform::ui_button> relife_button;
  platform::object_ref<platform::ui_button> return_button;
  platform::object_ref<platform::ui_button> ad_button;
  // Ads.
  platform::object_ref<platform::game_object> ad_plane;
  platform::object_ref<platform::ui_text> now_ad_num;
  platform::object_ref<platform::ui_button> to_ad_button;
  platform::object_ref<platform::ui_button> ad_return_button;

  // Pause overlay: resume, restart and main menu (both asked again), the talents held.
  platform::object_ref<platform::game_object> pause_plane;
  platform::object_ref<platform::ui_button> resume_button;
  platform::object_ref<platform::ui_button> pause_restart_button;
  platform::object_ref<platform::ui_button> pause_menu_button;
  platform::object_ref<platform::ui_text> held_deskill_text;
  platform::object_ref<platform::game_object> pause_confirm_plane;  // "leave the run?"
  platform::object_ref<platform::ui_text> pause_confirm_text;
  platform::object_ref<platform::ui_button> pause_confirm_button;
  platform::object_ref<platform::ui_button> pause_cancel_button;
  // The talent table shown with English chosen (same ids as the run's table).
  std::string english_deskill_textasset;

  // What has been shown so far (read by tests and the console).
  int32_t pain_num_count = 0;
  std::deque<pain_num> last_pain_nums;  // newest last, at most `kept_pain_nums`
  int32_t deskill_plane_open_count = 0;
  int32_t reward_count = 0;
  static constexpr size_t kept_pain_nums = 64;
  // Hits on one target this close together (game seconds) add up in one growing number.
  static constexpr float pain_merge_seconds = 0.25f;
  static constexpr float hit_flash_seconds = 0.08f;
  // Damage numbers made at most; past it the oldest one on screen moves to the newest hit (a screen
  // that full is unreadable anyway, and the numbers stop growing the heap).
  static constexpr size_t most_pain_nums = 240;
  platform::ring_queue<platform::object_ref<platform::game_object>> parked_pain_nums;  // shown and done
  bool show_pain_num = true;  // damage numbers float up (the settings tab's switch, read at the start)
  bool auto_fire = false;     // the gun fires by itself whenever auto-aim has a target (a switch, read at the start)

  static constexpr int32_t run_seconds = 720;
  static constexpr int32_t cards_per_choice = 6;
  static constexpr float jitui_radius = 15.0f;
  static constexpr float relife_clear_radius = 18.0f;
  static constexpr float ad_seconds = 3.0f;
  static constexpr int32_t relife_coins_per_ad = 2;

  const char* type_name() const override { return "survivor_ui_manager"; }
  void start() override;
  void update() override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  // HUD texts, every frame.
  void display_hp_slider();
  void display_exp_slider();
  void display_time();
  void display_bullet_num();
  static std::string time_text(int32_t seconds);             // "MM:SS"
  static std::string bullet_text(int32_t now, int32_t max);  // "08  |  30"
  static std::string pad2(int32_t v);

  // Talents.
  void deskill_start();
  void drop_idle_talents();
  void open_soldier_deskill_plane() override;
  void sure_select_deskill();
  void use_deskill(int32_t id);
  void deskill_card_click(int32_t position);
  // The description of the card the keys or the pad put the focus on.
  void preview_focused_card();
  // Six new cards for the choice on screen, drawn as the panel draws them.
  void redraw_deskill_cards();
  // Takes the talent on card `position` out of the pool for the rest of the run; the cards that showed
  // it get other talents, the rest stay.
  void banish_deskill_card(int32_t position);
  // Ends the choice on screen without a talent: talent 20's second choice, or back to play.
  void finish_deskill_choice();
  platform::sequence level_up_enemy_jitui();
  // The ids on the cards of the panel, in card order.
  const std::vector<int32_t>& drawn_deskill() const { return drawn_deskill_; }
  // The picture on talent `id`'s card (a name of the icon set).
  static const char* deskill_icon(int32_t id);
  // Talents added to the pool when `id` is taken (empty for most).
  static std::vector<int32_t> deskill_children(int32_t id);
  // Talents the starting offer leaves out.
  static const std::vector<int32_t>& deskill_held_back();

  // A floating damage number over `target`.
  void pain_num_creat(platform::game_object& target, int32_t pain, bool is_crit) override;

  // What gameplay reads and sets.
  void set_exp_max(float max) override;
  bool auto_attack_on() const override { return is_auto_attack; }
  bool auto_fire_on() const override { return auto_fire; }
  platform::ui_joystick* move_stick() const override { return left_handle.get(); }
  platform::ui_joystick* aim_stick() const override { return right_handle.get(); }

  // Buttons.
  void auto_attack_toggle();
  void stop_toggle();
  void relife();
  // Pause overlay: leaving a run pays nothing, as dying without collecting does.
  void ask_leave_run(bool restart);
  void leave_run(bool restart);
  void close_pause_confirm();
  // "name ×2" per held talent, in the order first taken.
  std::string held_deskill_list();
  // Escape and the gamepad's Start or B: close a question, else work the pause button.
  void back_pressed();

  // End of run, revive, ads.
  void reward() override;
  void get_reward(int32_t count);
  void open_relif_plane();
  void open_ad_plane();
  void to_ad();
  platform::sequence test_look_ad();
  static int32_t score(int32_t game_time, int32_t kills, int32_t level);
  // Coins a score pays: a tenth of it, and 20 % more per difficulty tier.
  static int32_t coins(int32_t count, int32_t difficulty);
  // After a victory: the victory's coins are paid and the run goes on past 12:00 (the endless
  // continuation), whose own end pays what it earns beyond them.
  void continue_run();
  // Coins this run has paid into the save so far.
  int32_t paid_coins() const { return paid_coins_; }

  // The panel in front: an end, revive or ad panel before the talent choice.
  panel shown_panel() const;
  static const char* panel_name(panel p);
  // The run is stopped by its end: the player is down, or an end, revive or ad panel is up.
  // Nothing but a revive or leaving the scene starts the clock again then.
  bool run_halted() const;
  bool ad_running() const { return ad_running_; }
  bool reward_paid() const { return reward_paid_; }

 private:
  // Small helpers shared by the HUD's files.
  static bool contains(const std::vector<int32_t>& list, int32_t v);
  static void remove_one(std::vector<int32_t>& list, int32_t v);
  static std::string tr(const char* zh, const char* en);
  // Monsters whose bodies lie within `radius` of `centre`, each once.
  static std::vector<survivor_enemy*> monsters_around(platform::engine& e, platform::vec2 centre, float radius,
                                                      uint32_t mask);
  int32_t draw_from_pool(const char* when_empty);
  void make_cards();
  platform::game_object* take_pain_num();
  platform::game_object* oldest_shown_pain_num();
  survivor_mode_manager& run_manager();
  survivor_player& player() const;
  std::vector<game_library::survivor_deskill> deskills();
  const std::string& shown_deskill_table();
  void show_pause_plane(bool on);
  void wire_buttons();
  void clear_cards();
  void make_card(int32_t position, int32_t id, const std::vector<game_library::survivor_deskill>& list);
  void spawn_drone();
  void add_to_pool(int32_t id);
  bool is_shown(const platform::object_ref<platform::game_object>& p) const;
  void show(const platform::object_ref<platform::game_object>& p, bool on);
  void set_text(const platform::object_ref<platform::ui_text>& t, const std::string& s);
  void set_button_action(const platform::object_ref<platform::ui_button>& b, platform::ui_button::action a);
  void set_collect_buttons(bool on);
  void kill_around_player(float radius);
  void pay_coins(int32_t count);
  void remember_auto_aim();
  platform::sequence restore_speed_at_end_of_frame();
  platform::sequence show_run_count_at_end_of_frame();
  // The run's score as it stands (time, kills, level) and the end panel's texts of it.
  int32_t run_score();
  void show_run_count();

  // The number last shown on each target, while it may still take more hits.
  struct shown_pain {
    platform::object_ref<platform::game_object> target, number;
    double at = 0;  // game time it was (re)shown
    int32_t total = 0;
    bool is_crit = false;
    int32_t slot = 0;  // which offset beside the target it took
  };
  std::vector<shown_pain> shown_pains_;
  double swept_at_ = -1;         // game time of the last sweep of shown_pains_
  uint64_t pain_num_moves_ = 0;  // numbers shown or parked so far
  uint64_t swept_moves_ = 0;     // ... at the last sweep
  bool merge_pain_num(platform::game_object& target, int32_t pain, bool is_crit);
  void flash(platform::game_object& target);

  std::vector<int32_t> drawn_deskill_;
  bool ad_running_ = false;
  bool reward_paid_ = false;
  int32_t paid_coins_ = 0;
  size_t pain_nums_made_ = 0;
  bool run_failed_ = false;
  bool leave_restart_ = false;          // the pending question is "restart" rather than "main menu"
  bool deskill_hidden_by_end_ = false;  // the end of the run took the place of an open talent choice
  int32_t previewed_card_ = -1;         // the card whose description the focus last showed
};
