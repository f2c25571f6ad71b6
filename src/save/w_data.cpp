/*
 * Stores the two draw pools as one JSON record and turns prize codes into additions to the
 * player's totals. process_ward() loads, grants and saves in one go, while add_ward() changes only
 * the record it is given and leaves saving to the caller.
 */
#include "save/w_data.hpp"

#include <limits>

#include "save/base_save.hpp"
#include "save/player_data.hpp"
#include "save/record_json.hpp"

namespace {

// A prize never wraps a total round to a negative number.
int32_t add_capped(int32_t total, int32_t amount) {
  // Added in 64 bits because an int32 overflow is undefined: 2147483000 + 9999 gives 2147492999,
  // cut to 2147483647.
  const int64_t sum = static_cast<int64_t>(total) + amount;
  return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(sum);
}

}  // namespace

w_data w_data::load() { return base_save::load_data<w_data>(file_name); }

void w_data::save(const w_data& p) { base_save::save_data(p, file_name); }

void w_data::add_ward(player_data& p, int32_t code) {
  // 30025 splits into kind 3, amount 25. Division truncates toward zero, so -10005 gives kind -1
  // and matches nothing.
  const int32_t kind = code / 10000;
  const int32_t amount = code % 10000;
  if (kind == 3) p.legend_fragment = add_capped(p.legend_fragment, amount);
  if (kind == 2) p.four_speed_paper = add_capped(p.four_speed_paper, amount);
  if (kind == 1) p.glod_coin = add_capped(p.glod_coin, amount);
}

void w_data::process_ward(int32_t code) {
  player_data p = player_data::load();
  add_ward(p, code);
  player_data::save(p);
}

void to_json(nlohmann::ordered_json& j, const w_data& w) {
  j = nlohmann::ordered_json::object();
  j["timespace_draw_pool"] = w.timespace_draw_pool;
  j["coin_draw_pool"] = w.coin_draw_pool;
}

void from_json(const nlohmann::ordered_json& j, w_data& w) {
  record_json::require_object(j);
  // Filled apart from w, so a read that throws leaves w as it was.
  w_data r;
  record_json::read(j, "timespace_draw_pool", r.timespace_draw_pool);
  record_json::read(j, "coin_draw_pool", r.coin_draw_pool);
  w = std::move(r);
}
