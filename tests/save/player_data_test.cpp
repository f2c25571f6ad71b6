/*
 * Exercises the player record and the draw pools through real files in a test folder. A record
 * becomes JSON text, which is enciphered to base64 and wrapped in a binary string record; envelope
 * and open_envelope let the tests plant or read that JSON directly. Loading is not free of side
 * effects, since a missing file is created with the defaults. process_ward changes the stored
 * player record itself, so its tests read the result back with player_data::load.
 */
#include "save/player_data.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "save/base_save.hpp"
#include "save/w_data.hpp"
#include "save_envelope.hpp"
#include "save_test_folder.hpp"

namespace {

using player_data_test = save_test_folder;

// Compared as text and also enciphered again below, so key order, spacing and number format
// matter: a reordered field or 5 in place of 5.0 breaks the tests even though the JSON means the
// same.
const std::string default_player_json =
    "{\"glod_coin\":0,\"now_select_hero\":0,\"four_speed_paper\":2,\"legend_fragment\":0,"
    "\"music_volume\":5.0,\"music_effect_volume\":5.0,\"language\":0,\"hero_level\":{\"0\":0,\"1\":0,\"2\":0},"
    "\"survivour_map_lock\":[0],\"classical_map_lock\":[0],\"unlock_survivor_character\":[0],"
    "\"relife_coin\":0,\"ad_num\":0,\"ad_time\":\"0001-01-01T00:00:00\"}";

TEST_F(player_data_test, first_load_on_an_empty_folder_creates_the_defaults) {
  // Makes sure that the folder found afterwards was created by load and not by the fixture.
  ASSERT_FALSE(std::filesystem::exists(game_data()));
  const player_data p = player_data::load();

  EXPECT_TRUE(std::filesystem::is_directory(game_data()));
  EXPECT_EQ(listing(), std::vector<std::string>{"playerdata.bin"});
  EXPECT_EQ(p.glod_coin, 0);
  EXPECT_EQ(p.four_speed_paper, 2);
  EXPECT_EQ(p.music_volume, 5.0f);
  EXPECT_EQ(p.music_effect_volume, 5.0f);
  EXPECT_EQ(p.language, 0);
  EXPECT_EQ(p.hero_level, (std::map<int32_t, int32_t>{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(p.survivour_map_lock, std::vector<int32_t>{0});
  EXPECT_EQ(p.classical_map_lock, std::vector<int32_t>{0});
  EXPECT_EQ(p.unlock_survivor_character, std::vector<int32_t>{0});
  EXPECT_EQ(p.ad_time, date_time{});
  EXPECT_EQ(player_data::max_ad_num, 3);

  EXPECT_EQ(open_envelope(read_bytes(player_file())), default_player_json);
}

// Pins the byte layout: a 17-byte header, 0x06 at offset 17, the text length at offsets 22 and 23,
// the base64 text from 24 on, and 0x0B as the final byte.
TEST_F(player_data_test, file_is_the_one_string_record_of_the_base64_ciphertext) {
  player_data::load();
  const std::string file = read_bytes(player_file());
  const std::string b64 = mi_class::Encode(default_player_json);
  // The length is stored with 7 bits per byte, so two bytes cover 128 to 16383. The fixed offset
  // 24 below holds only in that range, which is why these two checks are ASSERTs.
  ASSERT_GE(b64.size(), 128u);  // the default record needs a two-byte length
  ASSERT_LT(b64.size(), 16384u);
  EXPECT_EQ(file.substr(0, 17), binary_record::write("").substr(0, 17));
  EXPECT_EQ(file[17], 0x06);
  EXPECT_EQ(file.substr(22, 2), binary_record::encode_length(static_cast<uint32_t>(b64.size())));
  EXPECT_EQ(file.substr(24, b64.size()), b64);
  EXPECT_EQ(file.size(), 24 + b64.size() + 1);
  EXPECT_EQ(file.back(), 0x0B);
}

TEST_F(player_data_test, every_field_survives_a_save_and_load) {
  player_data p;
  p.glod_coin = 12345;
  p.now_select_hero = 2;
  p.four_speed_paper = 0;
  p.legend_fragment = -3;
  p.music_volume = 0.3f;
  p.music_effect_volume = 7.25f;
  p.language = 1;
  // Given out of order on purpose: the map sorts its keys as numbers, so the file lists -1, 5, 10,
  // where sorting them as text would put 10 before 5.
  p.hero_level = {{10, 1}, {-1, 2}, {5, 3}};
  p.survivour_map_lock = {0, 1};
  // An empty list must come back empty and not be mistaken for an absent key, which would bring
  // back the default of one 0.
  p.classical_map_lock = {};
  p.unlock_survivor_character = {0, 4, 2};
  p.relife_coin = 9;
  p.ad_num = 3;
  p.ad_time = {2026, 12, 23, 10, 11, 12};
  player_data::save(p);

  const player_data q = player_data::load();
  EXPECT_EQ(q.glod_coin, 12345);
  EXPECT_EQ(q.now_select_hero, 2);
  EXPECT_EQ(q.four_speed_paper, 0);
  EXPECT_EQ(q.legend_fragment, -3);
  EXPECT_EQ(q.music_volume, 0.3f);
  EXPECT_EQ(q.music_effect_volume, 7.25f);
  EXPECT_EQ(q.language, 1);
  EXPECT_EQ(q.hero_level, p.hero_level);
  EXPECT_EQ(q.survivour_map_lock, p.survivour_map_lock);
  EXPECT_TRUE(q.classical_map_lock.empty());
  EXPECT_EQ(q.unlock_survivor_character, p.unlock_survivor_character);
  EXPECT_EQ(q.relife_coin, 9);
  EXPECT_EQ(q.ad_num, 3);
  EXPECT_EQ(q.ad_time, p.ad_time);

  const std::string text = open_envelope(read_bytes(player_file()));
  // The float is written in its short form, not as the longer decimal expansion of the nearest
  // float, and still reads back as exactly 0.3f.
  EXPECT_NE(text.find("\"music_volume\":0.3,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"hero_level\":{\"-1\":2,\"5\":3,\"10\":1}"), std::string::npos) << text;
  EXPECT_NE(text.find("\"ad_time\":\"2026-12-23T10:11:12\""), std::string::npos) << text;
}

// NaN has no JSON form and 30 February is no date. Both are refused before the stored file
// changes, so the earlier record survives the failed save.
TEST_F(player_data_test, a_value_that_could_not_be_read_back_is_never_written) {
  player_data::save(player_data{});
  const std::string bytes = read_bytes(player_file());
  player_data nan_volume;
  nan_volume.music_volume = std::numeric_limits<float>::quiet_NaN();
  player_data bad_day;
  bad_day.ad_time = {2026, 2, 30, 0, 0, 0};
  EXPECT_THROW(player_data::save(nan_volume), std::invalid_argument);
  EXPECT_THROW(player_data::save(bad_day), std::invalid_argument);
  EXPECT_EQ(read_bytes(player_file()), bytes);
}

TEST_F(player_data_test, saving_twice_gives_identical_bytes) {
  player_data p;
  p.glod_coin = 77;
  player_data::save(p);
  const std::string first = read_bytes(player_file());
  // The second save moves the previous file to the .bak name. As nothing changed between the two
  // saves, the file and its backup must be identical.
  player_data::save(player_data::load());
  EXPECT_EQ(read_bytes(player_file()), first);
  EXPECT_EQ(read_bytes(game_data() / "playerdata.bin.bak"), first);
  EXPECT_EQ(listing(), (std::vector<std::string>{"playerdata.bin", "playerdata.bin.bak"}));
}

TEST_F(player_data_test, absent_keys_keep_their_defaults_and_unknown_keys_are_ignored) {
  // A date without a time part is read as midnight.
  write_bytes(player_file(), envelope("{\"glod_coin\":9,\"ad_time\":\"2026-12-23\",\"from_a_newer_build\":[1]}"));
  const player_data p = player_data::load();
  EXPECT_EQ(p.glod_coin, 9);
  EXPECT_EQ(p.ad_time, (date_time{2026, 12, 23, 0, 0, 0}));
  EXPECT_EQ(p.four_speed_paper, 2);
  EXPECT_EQ(p.hero_level.size(), 3u);
  EXPECT_EQ(p.unlock_survivor_character, std::vector<int32_t>{0});

  write_bytes(player_file(), envelope("{}"));
  EXPECT_EQ(player_data::load().music_volume, 5.0f);
}

// Fractions and zone marks are dropped without conversion: 10:00 at +08:00 stays 10:00:00 and is
// not shifted to 02:00. Missing seconds count as zero.
TEST_F(player_data_test, ad_time_is_read_in_any_iso_form) {
  const char* forms[] = {"2026-12-23T10:00:00", "2026-12-23T10:00:00.5", "2026-12-23T10:00:00Z",
                         "2026-12-23T10:00:00.1234567+08:00", "2026-12-23T10:00"};
  for (const char* f : forms) {
    write_bytes(player_file(), envelope(std::string("{\"ad_time\":\"") + f + "\"}"));
    EXPECT_EQ(player_data::load().ad_time, (date_time{2026, 12, 23, 10, 0, 0})) << f;
  }
}

TEST_F(player_data_test, reward_codes_change_the_player_record) {
  struct ward_case {
    int32_t code;
    int32_t coins;
    int32_t papers;
    int32_t fragments;
  };
  // The ten-thousands digit picks the kind and the remainder is the amount: 10250 adds 250 coins,
  // 20006 adds 6 papers to the default 2, and 30100 adds 100 fragments. Codes below 10000,
  // negative codes and kind 4 change no total.
  const ward_case cases[] = {
      {30100, 0, 2, 100}, {10000, 0, 2, 0},  {20006, 0, 8, 0}, {19999, 9999, 2, 0}, {10250, 250, 2, 0},
      {40005, 0, 2, 0},   {-30100, 0, 2, 0}, {-5, 0, 2, 0},    {0, 0, 2, 0},        {9999, 0, 2, 0},
  };
  for (const auto& c : cases) {
    // Each code starts from a fresh default record; otherwise the totals of earlier rows would add
    // up.
    std::filesystem::remove_all(game_data());
    w_data::process_ward(c.code);
    const player_data p = player_data::load();
    EXPECT_EQ(p.glod_coin, c.coins) << c.code;
    EXPECT_EQ(p.four_speed_paper, c.papers) << c.code;
    EXPECT_EQ(p.legend_fragment, c.fragments) << c.code;
  }
}

TEST_F(player_data_test, a_reward_of_no_kind_still_rewrites_the_record) {
  // An older file lacking most keys: any rewrite fills them in.
  write_bytes(player_file(), envelope("{\"glod_coin\":7}"));
  w_data::process_ward(40005);
  player_data expected;
  expected.glod_coin = 7;
  // Must be read before the next save, which overwrites the same file to produce the expected
  // bytes.
  const std::string after = read_bytes(player_file());
  player_data::save(expected);
  EXPECT_EQ(after, read_bytes(player_file()));
}

TEST_F(player_data_test, rewards_never_wrap_a_total_round) {
  player_data p;
  // Five below the limit, then 10 coins are added: the sum would pass the maximum by 5, so the
  // total stops at the maximum.
  p.glod_coin = std::numeric_limits<int32_t>::max() - 5;
  player_data::save(p);
  w_data::process_ward(10010);
  EXPECT_EQ(player_data::load().glod_coin, std::numeric_limits<int32_t>::max());
}

TEST_F(player_data_test, draw_pools_survive_a_save_and_load) {
  // As with the player record, loading a missing file writes the defaults, which the envelope
  // check below relies on.
  const w_data fresh = w_data::load();
  EXPECT_TRUE(fresh.timespace_draw_pool.empty());
  EXPECT_TRUE(fresh.coin_draw_pool.empty());
  EXPECT_EQ(open_envelope(read_bytes(wdata_file())), "{\"timespace_draw_pool\":[],\"coin_draw_pool\":[]}");

  w_data w;
  w.timespace_draw_pool = {20006, 10100, 30001};
  w.coin_draw_pool = {10500};
  w_data::save(w);
  const w_data back = w_data::load();
  EXPECT_EQ(back.timespace_draw_pool, w.timespace_draw_pool);
  EXPECT_EQ(back.coin_draw_pool, w.coin_draw_pool);
}

TEST_F(player_data_test, a_record_of_any_type_goes_through_the_store) {
  w_data w;
  w.coin_draw_pool = {1, 2, 3};
  // The store takes the file name from the caller, so a record type is not tied to one file.
  base_save::save_data(w, "other.bin");
  EXPECT_EQ(base_save::load_data<w_data>("other.bin").coin_draw_pool, w.coin_draw_pool);
  EXPECT_TRUE(std::filesystem::exists(game_data() / "other.bin"));
}

}  // namespace
