#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/asset_check.hpp"
#include "game_process.hpp"
#include "platform/files.hpp"
#include "reliability_fixture.hpp"
#include "save/game_settings.hpp"
#include "save/run_history.hpp"

namespace fs = std::filesystem;

namespace {

// The ways a file from outside can be hostile, each made in place of the file at `p` from its
// good text `good`.
enum class hostile { deep, large, link, fifo, dev_zero, huge_number };

struct hostile_kind {
  hostile kind;
  const char* name;
};

const hostile_kind hostile_kinds[] = {
    {hostile::deep, "nested 200000 levels deep"},       {hostile::large, "larger than its cap"},
    {hostile::link, "a link to a good copy elsewhere"}, {hostile::fifo, "a named pipe"},
    {hostile::dev_zero, "a link to /dev/zero"},         {hostile::huge_number, "1e308 in a whole number"},
};

// 200000 arrays inside one another, between `head` and `tail`.
std::string deep_text(const std::string& head, const std::string& tail) {
  return head + std::string(200000, '[') + std::string(200000, ']') + tail;
}

// Where each file takes a deep value: a control's key, a run's number, a row's field.
std::string deep_text_for(const fs::path& p) {
  const std::string name = p.filename().string();
  if (name == "settings.json") return deep_text("{\"controls\":{\"fire\":", "}}");
  if (name == "history.json") return deep_text("{\"runs\":[{\"date\":\"2026-03-14T09:15:02\",\"map\":", "}]}");
  return deep_text("[{\"move_speed\":", "}]");
}

// The good text with 1e308 in place of the first number of its first record (an id last), or
// nothing when the record holds no number (the English tables hold only texts).
std::string with_huge_number(const std::string& good) {
  auto j = nlohmann::ordered_json::parse(good);
  nlohmann::ordered_json* record = j.is_array() ? &j[0] : &j;
  if (record->contains("runs")) record = &(*record)["runs"][0];
  nlohmann::ordered_json* chosen = nullptr;
  for (auto& [key, value] : record->items())
    if (value.is_number() && (!chosen || key != "id")) {
      chosen = &value;
      if (key != "id") break;
    }
  if (!chosen) return {};
  *chosen = 1e308;
  return j.dump();
}

// Makes the hostile file; `outside` is a folder for the link's good copy.
void make_hostile(hostile kind, const fs::path& p, const std::string& good, std::size_t cap, const fs::path& outside) {
  fs::remove(p);
  switch (kind) {
    case hostile::deep: test_files::write_bytes(p, deep_text_for(p)); break;
    case hostile::large: test_files::write_bytes(p, good + std::string(cap + 1, ' ')); break;
    case hostile::link:
      test_files::write_bytes(outside / p.filename(), good);
      fs::create_symlink(outside / p.filename(), p);
      break;
    case hostile::fifo: ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); break;
    case hostile::dev_zero: fs::create_symlink("/dev/zero", p); break;
    case hostile::huge_number: test_files::write_bytes(p, with_huge_number(good)); break;
  }
}

bool is_there(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

class hostile_file_test : public reliability_fixture {
 protected:
  fs::path outside() const { return data_root() / "outside"; }
  fs::path assets() const { return data_root() / "assets"; }

  void SetUp() override {
    reliability_fixture::SetUp();
    fs::create_directories(outside());
  }
  void TearDown() override {
    platform::files::set_assets_path({});
    reliability_fixture::TearDown();
  }
};

std::string good_settings() {
  game_settings s;
  s.free_draw_time = 1700000000;
  nlohmann::ordered_json j;
  to_json(j, s);
  return j.dump(2);
}

// Settings: a file that cannot be read at all gives the defaults and is kept aside whole; a value
// out of range gives that option's default. Every one is told.
TEST_F(hostile_file_test, a_hostile_settings_file_gives_the_defaults_and_is_kept_aside) {
  const fs::path p = game_settings::file_path();
  for (const auto& k : hostile_kinds) {
    SCOPED_TRACE(k.name);
    for (const auto& name : test_files::sorted_names(data_root()))
      if (name.rfind("settings.json", 0) == 0) fs::remove(data_root() / name);
    make_hostile(k.kind, p, good_settings(), game_settings::max_file_bytes, outside());
    const game_settings s = game_settings::load();
    EXPECT_EQ(s.free_draw_time, 0);
    EXPECT_FALSE(s.problems.empty());
    if (k.kind == hostile::huge_number) {
      EXPECT_TRUE(s.kept_aside.empty());  // the rest of the file is good and stays
      EXPECT_TRUE(is_there(p));
      continue;
    }
    EXPECT_EQ(s.kept_aside, data_root() / "settings.json.damaged");
    EXPECT_TRUE(is_there(s.kept_aside));
    EXPECT_FALSE(is_there(p)) << "the next start would trip over it again";
    EXPECT_TRUE(game_settings::load().problems.empty());
  }
}

TEST_F(hostile_file_test, a_settings_file_too_deep_is_told_at_start) {
  write_bytes(game_settings::file_path(), deep_text_for(game_settings::file_path()));
  new_world();
  world->load_scene_now("main_menu");
  frames(2);
  EXPECT_NE(notice().find("settings.json.damaged"), std::string::npos) << notice();
  EXPECT_TRUE(is_there(data_root() / "settings.json.damaged"));
}

std::string good_history() {
  run_history h;
  run_history_entry e;
  e.date = "2026-03-14T09:15:02";
  e.time = 300;
  e.score = 1200;
  h.add(e);
  return nlohmann::ordered_json{{"runs", h.runs}}.dump(1);
}

TEST_F(hostile_file_test, a_hostile_history_reads_as_empty_and_is_kept_aside) {
  const fs::path p = run_history::file_path();
  for (const auto& k : hostile_kinds) {
    SCOPED_TRACE(k.name);
    for (const auto& name : test_files::sorted_names(data_root()))
      if (name.rfind("history.json", 0) == 0) fs::remove(data_root() / name);
    make_hostile(k.kind, p, good_history(), run_history::max_file_bytes, outside());
    const run_history h = run_history::load();
    EXPECT_TRUE(h.runs.empty());
    EXPECT_EQ(h.kept_aside, data_root() / "history.json.damaged");
    EXPECT_TRUE(is_there(h.kept_aside));
    EXPECT_FALSE(is_there(p));
  }
  // Both numbers the history turns into whole ones.
  for (const char* key : {"time", "score"}) {
    SCOPED_TRACE(key);
    auto j = nlohmann::ordered_json::parse(good_history());
    j["runs"][0][key] = 1e308;
    write_bytes(p, j.dump());
    EXPECT_FALSE(run_history::load().kept_aside.empty());
  }
}

TEST_F(hostile_file_test, the_history_tab_on_a_history_too_deep_tells_and_goes_on) {
  write_bytes(run_history::file_path(), deep_text_for(run_history::file_path()));
  world->load_scene_now("main_menu");
  frames(2);
  click("Canvas/main_menu/tabs/history_tab");
  frames(2);
  EXPECT_NE(notice().find("history.json.damaged"), std::string::npos) << notice();
  click("Canvas/main_menu/tabs/settings_tab");
  EXPECT_NO_THROW(frames(2));
}

// Tables: every hostile file but a link to a good copy stops the start with the file named.
TEST_F(hostile_file_test, a_hostile_table_of_every_kind_is_refused_naming_the_file) {
  fs::copy(platform::files::assets_path(), assets(), fs::copy_options::recursive);
  platform::files::set_assets_path(assets());
  const char* says[] = {"nested deeper than", "larger than", "", "not a plain file", "not a plain file", "row 0"};
  int tables = 0;
  for (const std::string& rel : asset_check::checked_files()) {
    if (rel.rfind("tables/", 0) != 0) continue;
    ++tables;
    const fs::path p = assets() / rel;
    const std::string good = read_bytes(p);
    for (const auto& k : hostile_kinds) {
      SCOPED_TRACE(rel + ": " + k.name);
      if (k.kind == hostile::huge_number && with_huge_number(good).empty()) continue;
      make_hostile(k.kind, p, good, platform::files::max_asset_bytes, outside());
      const std::string problem = asset_check::first_problem();
      const std::string expected = says[static_cast<int>(k.kind)];
      if (expected.empty()) {
        EXPECT_EQ(problem, "");
      } else {
        EXPECT_NE(problem.find(p.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(expected), std::string::npos) << problem;
      }
      fs::remove(p);
      write_bytes(p, good);
    }
  }
  EXPECT_EQ(tables, 25);  // the shipped tables, the three of the defense mode's progression among them
}

}  // namespace
