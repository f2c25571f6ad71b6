/*
 * Hands out prizes from two bags that are loaded from the save on each press, one bag for the free
 * button and one for the coin button. A press works on copies of the bag and the player, takes
 * three codes, then commits both copies in one transaction before telling the player what was won.
 * The free button first checks the time of the last free draw in the settings file, and records a
 * new time only after the grant went through. The countdown runs from a cached copy of that time,
 * which start and each free click read again from the file.
 */
#include "survivor_ui/draw_reward.hpp"

#include <algorithm>
#include <ctime>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/random_source.hpp"
#include "platform/reflector.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "save/save_transaction.hpp"
#include "save/w_data.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"

using namespace platform;

void draw_reward::start() {
  last_free_draw_ = game_settings::load().free_draw_time;
  // The listeners hold a reference rather than `this`, looked up at each click, so a click does
  // nothing once the reference yields null.
  object_ref<draw_reward> self(this);
  if (auto* b = timespace_draw_button.get())
    b->add_listener([self] {
      if (auto* d = self.get()) d->free_draw_click();
    });
  if (auto* b = coin_draw_button.get())
    b->add_listener([self] {
      if (auto* d = self.get()) d->coin_draw();
    });
}

// Each insertion goes before an existing entry, so the last slot keeps the first row's code. The
// free bag starts as 250 copies of 20002 and takes 750 insertions to reach 1000.
template <size_t N>
void draw_reward::refill(std::vector<int32_t>& bag, const std::array<bag_row, N>& rows, random_source& r) {
  bag.assign(static_cast<size_t>(rows[0].entries), rows[0].code);
  for (size_t row = 1; row < N; ++row)
    for (int32_t i = 0; i < rows[row].entries; ++i) {
      int32_t at = r.range_int(0, static_cast<int32_t>(bag.size()) - 1);
      bag.insert(bag.begin() + at, rows[row].code);
    }
}

// The template's body is in this source file, so other sources can link only to the sizes
// instantiated here: 10 rows and 11 rows. A bag with another row count needs its own line if it is
// filled from elsewhere.
template void draw_reward::refill(std::vector<int32_t>&, const std::array<bag_row, 10>&, random_source&);
template void draw_reward::refill(std::vector<int32_t>&, const std::array<bag_row, 11>&, random_source&);

template <size_t N>
void draw_reward::draw_three(std::vector<int32_t>& bag, const std::array<bag_row, N>& rows, std::vector<int32_t>& out) {
  random_source& r = world().random();
  for (int32_t i = 0; i < draws_per_press; ++i) {
    // Tested before every single draw, because a bag can run out in the middle of a press. From a
    // full 1000, 333 presses leave one entry; the next press takes it, refills, and draws its
    // other two from the new bag.
    if (bag.empty()) refill(bag, rows, r);
    int32_t at = r.range_int(0, static_cast<int32_t>(bag.size()) - 1);
    out.push_back(bag[static_cast<size_t>(at)]);
    // Removing the entry makes the bag pay out exactly its row counts.
    bag.erase(bag.begin() + at);
  }
}

// 300010 / 10000 gives kind 30, not 3, so the code is swapped for 10010 before it is granted.
int32_t draw_reward::granted_code(int32_t code) { return code == odd_ten_coins_code ? ten_coins_code : code; }

// The notice is built from the drawn codes and the grant from the translated ones. `granted_` is
// set only after the commit returns, so an exception from it leaves the flag false and shows no
// notice.
void draw_reward::grant_and_tell(const w_data& bag_before, const w_data& bag, const player_data& player_before,
                                 player_data& player, const std::vector<int32_t>& codes) {
  const bool en = local_manager::english();
  std::string notice = en ? "Got " : "获得了";
  for (size_t i = 0; i < codes.size(); ++i) {
    w_data::add_ward(player, granted_code(codes[i]));
    if (i > 0) notice += en ? ", " : ",";
    notice += en ? reward_string_en(codes[i]) : get_reward_string(codes[i]);
  }
  // The bag, the coin spent and the prizes reach the disk together or not at all.
  save_transaction t;
  t.add(w_data::file_name, bag_before, bag);
  t.add(player_data::file_name, player_before, player);
  t.commit();
  granted_ = true;
  data_transform::global_tips(notice);
}

// ---- the free draw's wait ----

int64_t draw_reward::system_now() {
  // In whole seconds straight from the C clock: the system clock's nanoseconds wrap past 2262.
  return static_cast<int64_t>(std::time(nullptr));
}

// The clock is tested first, so a bad clock holds back even a first free draw. With last = 1000
// and now = 4600, 3600 seconds have passed and 10800 remain.
int64_t draw_reward::free_draw_wait(int64_t now, int64_t last) {
  if (!clock_in_range(now)) return free_draw_wait_seconds;  // no clock to count from
  if (last <= 0) return 0;
  if (now < last) return free_draw_wait_seconds;  // the clock went back: a whole wait from now
  const int64_t since = now - last;
  return since >= free_draw_wait_seconds ? 0 : free_draw_wait_seconds - since;
}

std::string draw_reward::wait_text(int64_t seconds) {
  // The clamp keeps the hours at two digits: the longest wait reads "04:00:00", and 14399 reads
  // "03:59:59".
  seconds = std::clamp<int64_t>(seconds, 0, free_draw_wait_seconds);
  auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

void draw_reward::free_draw_click() {
  const int64_t at = now();
  game_settings s = game_settings::load();
  last_free_draw_ = s.free_draw_time;
  // Drawn "later" than now: the clock was set back. The wait restarts from now, not from then; a
  // clock out of range keeps nothing (the file must hold a time it reads back).
  if (s.free_draw_time > at && clock_in_range(at)) keep_free_draw_time(s, at);
  if (const int64_t wait = free_draw_wait(at, s.free_draw_time); wait > 0) {
    data_transform::global_tips(local_manager::pick("下次免费抽奖还需 ", "The next free draw is in ") +
                                wait_text(wait));
    return;
  }
  // Cleared first because an earlier press, a coin draw included, may have left it true.
  granted_ = false;
  timespace_draw();
  if (!granted_) return;
  keep_free_draw_time(s, at);
  // No usable clock value equals -1, so show_wait works the text out again even if update already
  // did so this second.
  shown_at_ = -1;  // the countdown starts now, within the second shown
  show_wait();
}

// `s` is saved whole, so it must hold the current settings. The cached time moves only after the
// save succeeds; on a save_error the button goes on counting from the old one.
void draw_reward::keep_free_draw_time(game_settings& s, int64_t at) {
  if (!clock_in_range(at)) return;
  s.free_draw_time = at;
  try {
    game_settings::save(s);
    last_free_draw_ = at;
  } catch (const save_error& e) { platform::log::error(e.what()); }
}

void draw_reward::update() { show_wait(); }

void draw_reward::show_wait() {
  ui_text* t = timespace_wait_text.get();
  if (!t) return;
  // Worked out once a second at most: the countdown moves in whole seconds.
  const int64_t at = now();
  const bool en = local_manager::english();
  // -2 is never a real wait, since those run from 0 to 14400, so the first call always gets past
  // this test. A language change gets past it too.
  if (at == shown_at_ && en == shown_english_ && shown_wait_ != -2) return;
  shown_at_ = at;
  const int64_t wait = free_draw_wait(at, last_free_draw_);
  if (wait == shown_wait_ && en == shown_english_) return;
  shown_wait_ = wait;
  shown_english_ = en;
  t->text = wait > 0 ? wait_text(wait) : local_manager::pick("免费", "Free");
}

// The untouched copies are kept because the transaction takes both the old and the new state of
// each file.
void draw_reward::timespace_draw() {
  const w_data bag_before = w_data::load();
  const player_data player_before = player_data::load();
  w_data bag = bag_before;
  player_data player = player_before;
  std::vector<int32_t> codes;
  draw_three(bag.timespace_draw_pool, timespace_bag, codes);
  grant_and_tell(bag_before, bag, player_before, player, codes);
}

void draw_reward::coin_draw() {
  const w_data bag_before = w_data::load();
  const player_data player_before = player_data::load();
  if (player_before.glod_coin <= 0) {
    data_transform::global_tips(local_manager::instance ? local_manager::instance->line(not_enough_coins_line)
                                                        : std::string("金币不足"));
    return;
  }
  w_data bag = bag_before;
  player_data player = player_before;
  // Taken from the working copy only, so the coin is spent in the same commit that brings the
  // prizes.
  player.glod_coin -= 1;
  std::vector<int32_t> codes;
  draw_three(bag.coin_draw_pool, coin_bag, codes);
  grant_and_tell(bag_before, bag, player_before, player, codes);
}

// 20006 splits into kind 2 and amount 6, "4x coupons*6". Any kind other than 2 or 3 reads as
// coins, which is how 300010 (kind 30, amount 10) gets its "coins*10".
std::string draw_reward::reward_string_en(int32_t code) {
  const int32_t kind = code / 10000;
  const std::string n = std::to_string(code % 10000);
  if (kind == 2) return "4x coupons*" + n;
  if (kind == 3) return "legend fragments*" + n;
  return "coins*" + n;
}

std::string draw_reward::get_reward_string(int32_t code) {
  const int32_t kind = code / 10000;
  const std::string n = std::to_string(code % 10000);
  if (kind == 2) return "四倍券*" + n;
  if (kind == 3) return "传说碎片*" + n;
  return "金币*" + n;
}

void draw_reward::reflect(platform::reflector& r) {
  r.field("timespace_draw_button", timespace_draw_button);
  r.field("coin_draw_button", coin_draw_button);
  r.field("timespace_wait_text", timespace_wait_text);
  r.field("now", now);
  // Read from the settings file rather than the cached time, with the system clock standing in
  // when `now` is empty. The wait never exceeds 14400, so the cast loses nothing.
  r.shown("free_draw_wait",
          static_cast<int32_t>(free_draw_wait(now ? now() : system_now(), game_settings::load().free_draw_time)));
}
