/*
 * Checks the prize draws from the contents of the bags to the wait between free draws. Most cases
 * put known balances and bags into the save files, press a draw and load the files again, so they
 * judge what was saved and not what the panel holds in memory. Where the prizes are random, the
 * books are balanced instead: a full bag less what remains must equal what was paid out. Tests
 * that install a failing save layer take it out again before they read the files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../common/failing_save_io.hpp"
#include "platform/random_source.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "save/save_recovery.hpp"
#include "save/w_data.hpp"
#include "scenes/session_objects.hpp"
#include "session/local_manager.hpp"
#include "shell_fixture.hpp"
#include "survivor_ui/draw_reward.hpp"

namespace {

// The balances a prize can change; the defaulted comparison lets a test check all three at once.
struct totals {
  int32_t coins = 0, coupons = 0, fragments = 0;
  bool operator==(const totals&) const = default;
};

// Loads the file on each call, so two calls around a press measure what that press saved.
totals saved_totals() {
  player_data p = player_data::load();
  return {p.glod_coin, p.four_speed_paper, p.legend_fragment};
}

// A code is the kind times 10000 plus the amount: 20006 is kind 2, six coupons. The code 300010
// would give kind 30 and add nothing here, so it needs granted_code to turn it into 10010 first.
void add(totals& t, int32_t code, int32_t times = 1) {
  int32_t kind = code / 10000, n = (code % 10000) * times;
  if (kind == 1) t.coins += n;
  if (kind == 2) t.coupons += n;
  if (kind == 3) t.fragments += n;
}

// Adds up entries per code, so rows that share a code are merged. The array's length is a template
// parameter to take either bag.
template <size_t N>
std::map<int32_t, int32_t> full_counts(const std::array<draw_reward::bag_row, N>& rows) {
  std::map<int32_t, int32_t> m;
  for (auto& r : rows) m[r.code] += r.entries;
  return m;
}

// Drops the order of a bag, which is random, so that it can be compared with full_counts.
std::map<int32_t, int32_t> counts(const std::vector<int32_t>& bag) {
  std::map<int32_t, int32_t> m;
  for (int32_t c : bag) ++m[c];
  return m;
}

// Runs a draw_reward in a small scene of its own, with the session objects it works with but no
// buttons or texts.
class draw_reward_test : public shell_fixture {
 protected:
  draw_reward* draw = nullptr;

  // The base setup comes first because it provides the world. The frame after loading lets the
  // panel start before a test presses anything.
  void SetUp() override {
    shell_fixture::SetUp();
    world->register_scene({"draw_room", [](platform::engine& e) {
                             build_session_objects(e);
                             e.create_object("draw").add_component<draw_reward>();
                           }});
    world->load_scene_now("draw_room");
    frames(1);
    draw = world->find_object_of_type<draw_reward>();
    ASSERT_NE(draw, nullptr);
  }

  // Loads before saving so that the other fields of the player file keep their values.
  static void set_coins(int32_t coins) {
    player_data p = player_data::load();
    p.glod_coin = coins;
    player_data::save(p);
  }
};

TEST(draw_reward_bags, refill_holds_every_row_and_never_appends_at_the_end) {
  // A fixed seed makes the shuffled order the same on every run.
  platform::random_source r(7);
  std::vector<int32_t> bag;
  draw_reward::refill(bag, draw_reward::timespace_bag, r);
  EXPECT_EQ(bag.size(), 1000u);
  EXPECT_EQ(counts(bag), full_counts(draw_reward::timespace_bag));
  // Later rows go to positions 0 .. count-1, so the first row's code keeps the last place.
  EXPECT_EQ(bag.back(), 20002);
  // The first row's block is spread out by the later insertions.
  EXPECT_LT(std::count(bag.end() - 250, bag.end(), 20002), 250);
  // The bag still holds 1000 entries here, so a size of 1000 afterwards shows that refill replaces
  // the contents instead of adding to them.
  draw_reward::refill(bag, draw_reward::coin_bag, r);
  EXPECT_EQ(bag.size(), 1000u);
  EXPECT_EQ(counts(bag), full_counts(draw_reward::coin_bag));
  EXPECT_EQ(bag.back(), 10002);
}

// The amount is printed even when it is 0, and 300010 reads as ten coins although its leading
// digits differ from the other coin codes.
TEST(draw_reward_bags, labels) {
  struct label_case {
    int32_t code;
    const char* label;
  };
  for (auto& c : std::vector<label_case>{{20006, "四倍券*6"},
                                         {10020, "金币*20"},
                                         {30002, "传说碎片*2"},
                                         {30100, "传说碎片*100"},
                                         {300010, "金币*10"},
                                         {10000, "金币*0"}})
    EXPECT_EQ(draw_reward::get_reward_string(c.code), c.label) << c.code;
}

TEST_F(draw_reward_test, one_full_free_bag_pays_its_whole_contents_and_the_334th_press_refills) {
  const totals start = saved_totals();
  int32_t presses_with_100 = 0;  // a press gains 100 fragments or more only with the 30100 prize
  // Three prizes a press make 999 in all, one short of emptying the bag. timespace_draw is called
  // directly since the four-hour wait is applied by free_draw_click.
  for (int press = 0; press < 333; ++press) {
    int32_t before = saved_totals().fragments;
    draw->timespace_draw();
    if (saved_totals().fragments - before >= 100) ++presses_with_100;
  }
  w_data w = w_data::load();
  ASSERT_EQ(w.timespace_draw_pool.size(), 1u);
  const int32_t last = w.timespace_draw_pool[0];

  // 999 prizes granted: the full bag minus the one entry left.
  totals expected = start;
  for (auto& row : draw_reward::timespace_bag) add(expected, row.code, row.entries);
  // Expected is the start plus the whole bag, less the one prize not drawn yet.
  totals left;
  add(left, last);
  expected.coins -= left.coins;
  expected.coupons -= left.coupons;
  expected.fragments -= left.fragments;
  EXPECT_EQ(saved_totals(), expected);
  // Exactly one 100-fragment prize in the 1000: among the 999 drawn or the one left.
  EXPECT_EQ(presses_with_100 + (last == 30100 ? 1 : 0), 1);

  const totals before = saved_totals();
  draw->timespace_draw();
  w = w_data::load();
  EXPECT_EQ(w.timespace_draw_pool.size(), 998u);  // the last entry, then two from a fresh bag
  // The last entry and two from a fresh bag of 1000 are drawn, leaving 998. What the fresh bag
  // lacks is therefore those two prizes, and with the old last entry they make up the whole press.
  std::map<int32_t, int32_t> missing = full_counts(draw_reward::timespace_bag);
  for (auto& [code, n] : counts(w.timespace_draw_pool)) missing[code] -= n;
  totals press;
  add(press, last);
  for (auto& [code, n] : missing) {
    // A negative count would mean the bag holds more of a code than a fresh one has.
    EXPECT_GE(n, 0) << code;
    add(press, code, n);
  }
  EXPECT_EQ(saved_totals(),
            (totals{before.coins + press.coins, before.coupons + press.coupons, before.fragments + press.fragments}));
}

TEST_F(draw_reward_test, notice_names_the_three_prizes_in_draw_order) {
  w_data w;
  // Exactly three entries, so the press takes all of them and only their order is left to chance.
  w.timespace_draw_pool = {20006, 10020, 30002};
  w_data::save(w);
  const totals start = saved_totals();
  draw->timespace_draw();
  EXPECT_TRUE(w_data::load().timespace_draw_pool.empty());
  EXPECT_EQ(saved_totals(), (totals{start.coins + 20, start.coupons + 6, start.fragments + 2}));
  const std::string n = notice();
  std::vector<std::string> labels{"四倍券*6", "金币*20", "传说碎片*2"};
  // next_permutation reaches all six orders only when it starts from the sorted one.
  std::sort(labels.begin(), labels.end());
  bool matches = false;
  do {
    matches = matches || n == "获得了" + labels[0] + "," + labels[1] + "," + labels[2];
  } while (std::next_permutation(labels.begin(), labels.end()));
  EXPECT_TRUE(matches) << n;
}

TEST_F(draw_reward_test, coin_draw_without_coins_changes_no_file) {
  set_coins(0);
  w_data w;
  w.coin_draw_pool = {10002, 10005, 10010, 10050};
  w_data::save(w);
  // Comparing raw bytes also catches a save that writes changed data the loaders would not show.
  const std::string player_before = read_bytes(player_file());
  const std::string bags_before = read_bytes(wdata_file());
  draw->coin_draw();
  EXPECT_EQ(notice(), "金币不足");
  EXPECT_EQ(read_bytes(player_file()), player_before);
  EXPECT_EQ(read_bytes(wdata_file()), bags_before);
  // A negative balance must be refused like zero; a check for exactly 0 would let it through.
  set_coins(-3);
  const std::string negative_before = read_bytes(player_file());
  draw->coin_draw();
  EXPECT_EQ(read_bytes(player_file()), negative_before);
}

TEST_F(draw_reward_test, coin_draw_costs_one_coin_and_the_ten_coin_prize_pays_ten) {
  // One coin is just enough, so the price has to be taken before or together with the prizes, and
  // the final coins are purely winnings: 1 - 1 + 30 or 1 - 1 + 20.
  set_coins(1);
  w_data w;
  w.coin_draw_pool = {300010, 300010, 300010, 20005};
  w_data::save(w);
  const totals start = saved_totals();
  draw->coin_draw();
  // Three draws from four entries: either three ten-coin prizes, or two and the 5 coupons.
  std::vector<int32_t> left = w_data::load().coin_draw_pool;
  ASSERT_EQ(left.size(), 1u);
  totals after = saved_totals();
  if (left[0] == 20005) {
    EXPECT_EQ(after, (totals{start.coins - 1 + 30, start.coupons, start.fragments}));
    EXPECT_EQ(notice(), "获得了金币*10,金币*10,金币*10");
  } else {
    EXPECT_EQ(after, (totals{start.coins - 1 + 20, start.coupons + 5, start.fragments}));
  }
  EXPECT_EQ(draw_reward::granted_code(300010), 10010);
  EXPECT_EQ(draw_reward::granted_code(30100), 30100);
}

TEST_F(draw_reward_test, first_coin_draw_fills_the_coin_bag) {
  set_coins(2);
  draw->coin_draw();
  // The coin bag started empty, was filled with 1000 and gave three. The free bag must stay empty,
  // as each draw has its own.
  w_data w = w_data::load();
  EXPECT_EQ(w.coin_draw_pool.size(), 997u);
  EXPECT_TRUE(w.timespace_draw_pool.empty());
  std::map<int32_t, int32_t> missing = full_counts(draw_reward::coin_bag);
  for (auto& [code, n] : counts(w.coin_draw_pool)) missing[code] -= n;
  int32_t drawn = 0;
  for (auto& [code, n] : missing) drawn += n;
  EXPECT_EQ(drawn, 3);
}

TEST_F(draw_reward_test, buttons_are_wired_when_the_panel_starts) {
  auto& free_button = world->create_object("free").add_component<platform::ui_button>();
  auto& coin_button = world->create_object("coin").add_component<platform::ui_button>();
  auto& panel = world->create_object("panel").add_component<draw_reward>();
  // The buttons are set before the frame in which the panel starts, since that is when it attaches
  // its listeners.
  panel.timespace_draw_button = &free_button;
  panel.coin_draw_button = &coin_button;
  frames(1);
  set_coins(1);
  free_button.click();
  EXPECT_EQ(w_data::load().timespace_draw_pool.size(), 997u);
  coin_button.click();
  EXPECT_EQ(w_data::load().coin_draw_pool.size(), 997u);
}

// A draw spends the coin, takes three prizes out of the bag and grants them: whichever write fails
// or is cut off by a power cut, the saves after the next start hold all of it or none of it.
TEST_F(draw_reward_test, a_draw_is_all_or_nothing_whichever_write_fails) {
  struct draw_case {
    const char* name;
    // A pointer to member lets the same steps run for both draws.
    void (draw_reward::*press)();
    int32_t cost;
  };
  const draw_case draws[] = {{"coin draw", &draw_reward::coin_draw, 1}, {"free draw", &draw_reward::timespace_draw, 0}};
  // Three entries worth 5 coins, 2 coupons and 3 fragments. A press takes them all, so the result
  // is the same in whatever order they come.
  const std::vector<int32_t> bag = {10005, 20002, 30003};
  for (const auto& d : draws) {
    // Removes the whole save folder first, so nothing left by an interrupted run can reach the
    // next one.
    const auto start = [&] {
      std::filesystem::remove_all(player_file().parent_path());
      set_coins(5);
      w_data w;
      w.coin_draw_pool = w.timespace_draw_pool = bag;
      w_data::save(w);
    };
    // The 2 coupons are what a new player file starts with. The coin draw ends at 5 - 1 + 5 = 9
    // coins, the free one at 10.
    const totals before{5, 2, 0};
    const totals after{5 - d.cost + 5, 2 + 2, 3};
    // "before", "after" or what else is on disk.
    const auto state = [&]() -> std::string {
      const w_data w = w_data::load();
      const std::size_t left = d.cost ? w.coin_draw_pool.size() : w.timespace_draw_pool.size();
      const totals t = saved_totals();
      if (t == before && left == 3) return "before";
      if (t == after && left == 0) return "after";
      return "mixed: " + std::to_string(t.coins) + " coins, " + std::to_string(t.coupons) + " coupons, " +
             std::to_string(t.fragments) + " fragments, " + std::to_string(left) + " prizes in the bag";
    };
    start();
    // A first run without a failure records the save calls, which gives the number of places to
    // fail at. The write size matches the runs below, so that index k means the same call in both.
    failing_save_io counter;
    counter.write_size = 256;
    save_io::set_instance(&counter);
    (draw->*d.press)();
    save_io::set_instance(nullptr);
    ASSERT_EQ(state(), "after") << d.name;
    for (bool power_cut : {false, true}) {
      for (int k = 0; k < static_cast<int>(counter.steps.size()); ++k) {
        SCOPED_TRACE(std::string(d.name) + (power_cut ? ", power cut at call " : ", failing call ") +
                     std::to_string(k) + " (" + counter.steps[static_cast<std::size_t>(k)] + ")");
        start();
        failing_save_io io;
        io.write_size = 256;
        io.fail_at = k;
        io.cut_power = power_cut;
        save_io::set_instance(&io);
        // Becomes true only when the press returns normally. It is what the player was told, and
        // the files have to agree with it.
        bool told_prizes = false;
        try {
          (draw->*d.press)();
          told_prizes = true;
        } catch (const save_error&) {
        } catch (const failing_save_io::power_cut&) {}
        save_io::set_instance(nullptr);
        // After a failed call the game is still running, so the files must be right at once. After
        // a power cut they may be half written until the startup check has run.
        if (!power_cut) { EXPECT_EQ(state(), told_prizes ? "after" : "before"); }
        save_recovery::check_at_startup();  // the next start of the game
        EXPECT_EQ(state(), told_prizes ? "after" : "before");
      }
    }
  }
}

// ---- the free draw's wait ----

TEST(draw_reward_wait, four_hours_after_the_last_free_draw) {
  constexpr int64_t t = 1766577600;  // some afternoon
  struct wait_case {
    int64_t now, last, wait;
  };
  // The wait is four hours less the time passed, held between 0 and four hours. With the clock one
  // second back, plain subtraction would give 14401.
  const wait_case cases[] = {
      {t, 0, 0},                       // never drawn
      {t, t, 4 * 3600},                // just drawn
      {t + 1, t, 4 * 3600 - 1},        // a second later
      {t + 4 * 3600 - 1, t, 1},        // the last second
      {t + 4 * 3600, t, 0},            // exactly four hours
      {t + 30 * 86400, t, 0},          // a month later
      {t - 1, t, 4 * 3600},            // the clock went back: a whole wait from now
      {t - 86400 * 365, t, 4 * 3600},  // a year back
  };
  for (const auto& c : cases) EXPECT_EQ(draw_reward::free_draw_wait(c.now, c.last), c.wait) << c.now - c.last;
  EXPECT_EQ(draw_reward::wait_text(4 * 3600), "04:00:00");
  EXPECT_EQ(draw_reward::wait_text(3 * 3600 + 59 * 60 + 9), "03:59:09");
  EXPECT_EQ(draw_reward::wait_text(0), "00:00:00");
}

// Adds a clock the test can move, a button and a countdown text to the panel.
class free_draw_test : public draw_reward_test {
 protected:
  int64_t clock = 1766577600;
  platform::ui_text* wait_text = nullptr;
  platform::ui_button* button = nullptr;

  void SetUp() override {
    draw_reward_test::SetUp();
    // Reads the member at each call, so changing clock is enough to move the panel's time.
    draw->now = [this] { return clock; };
    auto& b = world->create_object("free_button").add_component<platform::ui_button>();
    auto& t = world->create_object("wait").add_component<platform::ui_text>();
    // The panel has already started in the base setup, too early to have wired this button, so the
    // listener is added by hand below.
    draw->timespace_draw_button = &b;
    draw->timespace_wait_text = &t;
    button = &b;
    wait_text = &t;
    // Wired as the panel's start wires it.
    b.add_listener([this] { draw->free_draw_click(); });
  }
  // Counted from the saved file: 997 after the first draw, 994 after the second, and unchanged
  // when a press is refused.
  size_t bag_size() const { return w_data::load().timespace_draw_pool.size(); }
};

TEST_F(free_draw_test, one_free_draw_every_four_hours_with_a_countdown_on_the_button) {
  frames(1);
  EXPECT_EQ(wait_text->text, "免费");
  button->invoke();
  EXPECT_EQ(bag_size(), 997u);
  EXPECT_EQ(notice().rfind("获得了", 0), 0u) << notice();
  EXPECT_EQ(game_settings::load().free_draw_time, clock) << "kept in the game's own settings file";
  // No frame has run since the press, so the click itself updates the countdown.
  EXPECT_EQ(wait_text->text, "04:00:00");
  clock += 1;
  frames(1);
  EXPECT_EQ(wait_text->text, "03:59:59");
  // Too early: a notice with the time left, and no file of the draw changes.
  const std::string player_before = read_bytes(player_file()), bag_before = read_bytes(wdata_file());
  // Together with the second before, 10801 of the 14400 seconds have passed, which leaves 3599, or
  // 00:59:59.
  clock += 3 * 3600;
  button->invoke();
  EXPECT_EQ(notice(), "下次免费抽奖还需 00:59:59");
  EXPECT_EQ(read_bytes(player_file()), player_before);
  EXPECT_EQ(read_bytes(wdata_file()), bag_before);
  // Brings the time passed to exactly 14400 seconds, the first moment a draw is free again.
  clock += 3599;
  frames(1);
  EXPECT_EQ(wait_text->text, "免费");
  button->invoke();
  EXPECT_EQ(bag_size(), 994u);
  // The coin draw has no wait: two presses at once both draw.
  set_coins(3);
  draw->coin_draw();
  draw->coin_draw();
  EXPECT_EQ(w_data::load().coin_draw_pool.size(), 994u);
}

TEST_F(free_draw_test, a_clock_set_back_gives_no_extra_draw_and_restarts_the_wait_from_now) {
  button->invoke();
  ASSERT_EQ(bag_size(), 997u);
  // If the saved time were left alone, the next draw would be 28 hours away: the day set back plus
  // the four hours. The refused press moves it to the present clock, so four hours are enough
  // below.
  clock -= 86400;  // a day back
  button->invoke();
  EXPECT_EQ(bag_size(), 997u);
  EXPECT_EQ(notice(), "下次免费抽奖还需 04:00:00");
  EXPECT_EQ(game_settings::load().free_draw_time, clock) << "the wait counts from the clock as it stands";
  clock += 4 * 3600;
  button->invoke();
  EXPECT_EQ(bag_size(), 994u);
}

TEST_F(free_draw_test, a_refused_save_does_not_start_the_wait_and_english_shows_the_wait) {
  failing_save_io io;
  // Fails from the first save call on, so no part of the draw can be written.
  io.fail_at = 0;
  io.keep_failing = true;
  save_io::set_instance(&io);
  EXPECT_THROW(button->invoke(), save_error);
  // Taken out before the settings are read and before the second press, which has to succeed.
  save_io::set_instance(nullptr);
  EXPECT_EQ(game_settings::load().free_draw_time, 0) << "nothing was drawn, so the free draw is still there";
  local_manager::instance->change_langage(local_manager::language::english);
  frames(1);
  EXPECT_EQ(wait_text->text, "Free");
  button->invoke();
  EXPECT_EQ(notice().rfind("Got ", 0), 0u) << notice();
  // One minute of the four hours is gone, so 14340 seconds remain, or 03:59:00.
  clock += 60;
  button->invoke();
  EXPECT_EQ(notice(), "The next free draw is in 03:59:00");
  frames(1);
  EXPECT_EQ(wait_text->text, "03:59:00");
}

}  // namespace
