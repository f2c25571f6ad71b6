#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"

namespace platform {
class random_source;
}
struct game_settings;
class player_data;
class w_data;

// The lucky-draw panel: a free draw and a coin draw (one coin). Each press draws three prizes out of
// a saved bag of 1000, so a bag pays out all its contents, rare prizes included, before it refills.
class draw_reward : public platform::behaviour {
 public:
  struct bag_row {
    int32_t code;     // prize code: kind * 10000 + amount
    int32_t entries;  // how many of it a full bag holds
  };
  static constexpr std::array<bag_row, 10> timespace_bag{{{20002, 250},
                                                          {20006, 70},
                                                          {20020, 9},
                                                          {20010, 45},
                                                          {10020, 160},
                                                          {10040, 100},
                                                          {30002, 250},
                                                          {30008, 70},
                                                          {30012, 45},
                                                          {30100, 1}}};
  static constexpr std::array<bag_row, 11> coin_bag{{{10002, 200},
                                                     {10005, 150},
                                                     {10010, 100},
                                                     {10050, 50},
                                                     {20001, 150},
                                                     {20002, 90},
                                                     {20005, 50},
                                                     {30001, 100},
                                                     {30003, 60},
                                                     {30006, 40},
                                                     {300010, 10}}};
  // The coin bag's "金币*10" prize. Its code breaks the kind * 10000 rule, so it is granted as what its
  // label says: ten coins.
  static constexpr int32_t odd_ten_coins_code = 300010;
  static constexpr int32_t ten_coins_code = 10010;
  static constexpr int32_t draws_per_press = 3;
  static constexpr int32_t not_enough_coins_line = 16;

  platform::object_ref<platform::ui_button> timespace_draw_button;  // free draw (editor)
  platform::object_ref<platform::ui_button> coin_draw_button;       // coin draw (editor)

  // ---- the free draw's wait ----
  // One free draw every four hours of real time; the time of the last one is kept in the game's
  // settings file. A clock set back behind that time starts the wait again from now. A clock before
  // 1970 or past 2262-04-11 (the last second the system clock's nanoseconds can hold) is no clock to
  // count from: it counts as set back, and no time is kept.
  static constexpr int64_t free_draw_wait_seconds = 4 * 3600;
  static constexpr int64_t latest_clock = 9223372036;           // 2262-04-11T23:47:16Z, seconds since 1970
  platform::object_ref<platform::ui_text> timespace_wait_text;  // on the free button: "免费" or the countdown
  // The wall clock in seconds since 1970; tests put in a clock of their own.
  std::function<int64_t()> now = system_now;
  static int64_t system_now();
  // Whether `t` (seconds since 1970) is a time the free draw can count from and keep.
  static bool clock_in_range(int64_t t) { return t > 0 && t <= latest_clock; }
  // Seconds until the next free draw after one at `last` (0 = none yet), at `now`.
  static int64_t free_draw_wait(int64_t now, int64_t last);
  // "03:59:12".
  static std::string wait_text(int64_t seconds);
  // The free button: the draw when the wait is over, else a notice with the time left.
  void free_draw_click();

  const char* type_name() const override { return "draw_reward"; }
  void reflect(platform::reflector& r) override;
  void start() override;
  void update() override;

  void timespace_draw();
  void coin_draw();
  static std::string get_reward_string(int32_t code);
  // The same with English chosen ("coins*10").
  static std::string reward_string_en(int32_t code);

  // Fills an empty bag: the first row in a block, every further entry at a random position.
  template <size_t N>
  static void refill(std::vector<int32_t>& bag, const std::array<bag_row, N>& rows, platform::random_source& r);
  // What a drawn code grants through the save's reward rule.
  static int32_t granted_code(int32_t code);

 private:
  template <size_t N>
  void draw_three(std::vector<int32_t>& bag, const std::array<bag_row, N>& rows, std::vector<int32_t>& out);
  // Adds the prizes to the player, saves bag and player as one action, then shows what was won.
  void grant_and_tell(const w_data& bag_before, const w_data& bag, const player_data& player_before,
                      player_data& player, const std::vector<int32_t>& codes);
  // Saves `at` as the last free draw's time; the button counts from it once the file holds it.
  void keep_free_draw_time(game_settings& s, int64_t at);
  void show_wait();
  int64_t last_free_draw_ = 0;  // the settings file's time of the last free draw (0 = none yet)
  int64_t shown_at_ = -1;       // the clock's second the button's text was last worked out for
  int64_t shown_wait_ = -2;     // the wait the button shows, so its text is written only when it changes
  bool shown_english_ = false;
  // The grant of the last press went through (a refused save does not start the wait).
  bool granted_ = false;
};
