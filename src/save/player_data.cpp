/*
 * Keeps the player's record through base_save and maps it to and from a flat JSON object. The key
 * strings are the stored format, so both conversions must spell them alike, and a new field needs
 * a line in each.
 */
#include "save/player_data.hpp"

#include "save/base_save.hpp"
#include "save/record_json.hpp"

player_data player_data::load() { return base_save::load_data<player_data>(file_name); }

void player_data::save(const player_data& p) { base_save::save_data(p, file_name); }

void to_json(nlohmann::ordered_json& j, const player_data& p) {
  j = nlohmann::ordered_json::object();
  j["glod_coin"] = p.glod_coin;
  j["now_select_hero"] = p.now_select_hero;
  j["four_speed_paper"] = p.four_speed_paper;
  j["legend_fragment"] = p.legend_fragment;
  j["music_volume"] = record_json::write(p.music_volume);
  j["music_effect_volume"] = record_json::write(p.music_effect_volume);
  j["language"] = p.language;
  // Assigned directly, a map with integer keys would become an array of pairs in nlohmann's JSON;
  // record_json decides the form here and reads it back in from_json.
  j["hero_level"] = record_json::write(p.hero_level);
  j["survivour_map_lock"] = p.survivour_map_lock;
  j["classical_map_lock"] = p.classical_map_lock;
  j["unlock_survivor_character"] = p.unlock_survivor_character;
  j["relife_coin"] = p.relife_coin;
  j["ad_num"] = p.ad_num;
  j["ad_time"] = record_json::write(p.ad_time);
}

void from_json(const nlohmann::ordered_json& j, player_data& p) {
  record_json::require_object(j);
  // Fields are read into a fresh record and moved to `p` at the end, so a throw midway leaves `p`
  // as it was and none of its old values mix with the new ones.
  player_data r;
  record_json::read(j, "glod_coin", r.glod_coin);
  record_json::read(j, "now_select_hero", r.now_select_hero);
  record_json::read(j, "four_speed_paper", r.four_speed_paper);
  record_json::read(j, "legend_fragment", r.legend_fragment);
  record_json::read(j, "music_volume", r.music_volume);
  record_json::read(j, "music_effect_volume", r.music_effect_volume);
  record_json::read(j, "language", r.language);
  record_json::read(j, "hero_level", r.hero_level);
  record_json::read(j, "survivour_map_lock", r.survivour_map_lock);
  record_json::read(j, "classical_map_lock", r.classical_map_lock);
  record_json::read(j, "unlock_survivor_character", r.unlock_survivor_character);
  record_json::read(j, "relife_coin", r.relife_coin);
  record_json::read(j, "ad_num", r.ad_num);
  record_json::read(j, "ad_time", r.ad_time);
  p = std::move(r);
}
