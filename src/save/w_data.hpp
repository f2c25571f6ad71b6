#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

class player_data;

// The lucky draw's two prize bags, kept in "wdata.bin": the prize codes still in each bag.
// A prize code is kind * 10000 + amount: kind 1 coins, 2 four-speed coupons, 3 legend fragments.
class w_data {
 public:
  std::vector<int32_t> timespace_draw_pool;  // the free draw's bag
  std::vector<int32_t> coin_draw_pool;       // the coin draw's bag

  static constexpr const char* file_name = "wdata.bin";
  static constexpr const char* record_name = "lucky draw";

  static w_data load();
  static void save(const w_data& p);

  // Grants one prize code to the player (loads player_data, adds, saves). Any other kind, negative
  // codes included, adds nothing but the record is still saved. Totals stop at the int32 maximum.
  static void process_ward(int32_t code);
  // The same grant on a record in hand, for an action that saves it together with other changes.
  static void add_ward(player_data& p, int32_t code);
};

void to_json(nlohmann::ordered_json& j, const w_data& w);
void from_json(const nlohmann::ordered_json& j, w_data& w);
