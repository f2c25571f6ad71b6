#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "save/date_time.hpp"

// The player's progress, kept in "playerdata.bin". Callers load, change and save it per action.
class player_data {
 public:
  int32_t glod_coin = 0;          // coins
  int32_t now_select_hero = 0;    // hero chosen for the defense battle
  int32_t four_speed_paper = 2;   // four-speed coupons
  int32_t legend_fragment = 0;    // legend fragments, spent to unlock heroes
  float music_volume = 5;         // music slider value
  float music_effect_volume = 5;  // sound-effect slider value
  // UI and table language: 0 chinese, 1 english (the localization manager's language enum as its integer).
  int32_t language = 0;
  std::map<int32_t, int32_t> hero_level{{0, 0}, {1, 0}, {2, 0}};  // hero id -> upgrade level; a key = unlocked
  std::vector<int32_t> survivour_map_lock{0};                     // survivor maps unlocked
  std::vector<int32_t> classical_map_lock{0};                     // defense maps unlocked (carried only)
  std::vector<int32_t> unlock_survivor_character{0};              // survivor characters unlocked
  int32_t relife_coin = 0;                                        // revive coins
  int32_t ad_num = 0;                                             // rewarded ads watched on the day `ad_time`
  date_time ad_time{};                                            // the day `ad_num` counts for

  static constexpr int32_t max_ad_num = 3;  // rewarded ads a day
  static constexpr const char* file_name = "playerdata.bin";
  static constexpr const char* record_name = "player";

  static player_data load();
  static void save(const player_data& p);
};

void to_json(nlohmann::ordered_json& j, const player_data& p);
void from_json(const nlohmann::ordered_json& j, player_data& p);
