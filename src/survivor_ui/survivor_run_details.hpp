#pragma once
#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"

class survivor_mode_manager;
class survivor_run_stats;
class survivor_ui_manager;
struct run_history_entry;

// Around the end-of-run panel: the "Details" view of the run's statistics (damage by source as bars
// with totals and damage per second, kills by monster kind, the talents held, the level over time),
// the "Continue" button that lets a won run go on past 12:00, the run's line in the history file and
// the difficulty tier a victory opens.
class survivor_run_details : public platform::behaviour {
 public:
  // On the end-of-run panel.
  platform::object_ref<platform::ui_button> details_button;
  platform::object_ref<platform::ui_button> continue_button;  // only after a victory not yet continued
  // The details panel and what it fills in.
  platform::object_ref<platform::game_object> details_plane;
  platform::object_ref<platform::ui_button> details_back_button;
  platform::object_ref<platform::ui_text> summary_text;  // time, damage taken, experience, total
  platform::object_ref<platform::game_object> damage_rows;
  platform::object_ref<platform::game_object> kill_rows;
  platform::object_ref<platform::ui_text> talents_text;
  platform::object_ref<platform::game_object> level_chart;
  platform::object_ref<platform::ui_text> level_chart_text;  // its axis labels
  int32_t history_writes = 0;                                // lines this run wrote to the history

  static constexpr float bar_width = 330.0f;  // canvas pixels of the longest damage bar
  static constexpr int32_t max_damage_rows = 10;

  const char* type_name() const override { return "survivor_run_details"; }
  void start() override;
  // Escape or the gamepad's B close the details view.
  void update() override;
  void reflect(platform::reflector& r) override;

  // The end-of-run panel has just been shown with this result and score.
  void run_ended(bool won, int32_t count);
  // The run is being left through the pause menu (restart or main menu) with this score.
  void run_left(int32_t count);
  void open_details();
  void close_details();
  bool details_shown() const;

  // "12.3k"-style whole numbers: 950, 12.3k, 4.56M.
  static std::string short_number(double v);
  // Damage per second over `seconds` (0 for no time), one decimal.
  static std::string per_second(double total, int32_t seconds);

 private:
  survivor_mode_manager* manager() const;
  survivor_ui_manager* hud() const;
  run_history_entry entry_now(const survivor_mode_manager& m, const char* result, int32_t count) const;
  void record_history(const run_history_entry& e);
  void unlock_next_tier(int32_t tier);
  void fill_damage(const survivor_run_stats& s, const survivor_mode_manager& m);
  void fill_kills(const survivor_run_stats& s, const survivor_mode_manager& m);
  void fill_level_chart(const survivor_run_stats& s, const survivor_mode_manager& m);
  std::string weapon_name(const survivor_mode_manager& m) const;
  static void clear(platform::game_object* box);
  bool recorded_ = false;
};
