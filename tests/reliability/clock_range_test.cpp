#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game_process.hpp"
#include "reliability_fixture.hpp"
#include "save/game_settings.hpp"

namespace {

// The real game under a system clock set far off (Debian's faketime); the clock the frame driver
// measures with is left alone, as setting the date leaves it.
class clock_range_test : public reliability_fixture {
 protected:
  void SetUp() override {
    reliability_fixture::SetUp();
    if (std::system("command -v faketime > /dev/null 2>&1") != 0) GTEST_SKIP() << "faketime is not installed";
  }

  game_process at(const std::string& when, const std::string& script) const {
    return game_process::run(
        "--headless --script - --data-dir " + data_root().string(), script,
        "TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS=${ASAN_OPTIONS}:verify_asan_link_order=0 "
        "faketime '" +
            when + "' timeout 60");
  }

  // The free bag as the game's save answer shows it, or null when there is none.
  static nlohmann::json free_bag(const std::string& out) {
    std::istringstream in(out);
    nlohmann::json bag;
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("command", "") == "save" && j.value("ok", false))
        bag = j["saves"]["wdata"]["timespace_draw_pool"];
    }
    return bag;
  }
};

const char* const free_draws =
    "scene main_menu\nclick Canvas/main_menu/tabs/draw_tab\nclick Canvas/draw_panel/timespace_draw_button\n"
    "click Canvas/draw_panel/timespace_draw_button\ndump data_transform/global_tips_plane/text\nsave\n";

// Before 1970, past the last second the system clock's nanoseconds hold and at year 9999: no free
// draw at all, start after start, and nothing kept that the next start would refuse.
TEST_F(clock_range_test, a_clock_outside_1970_to_2262_gives_no_free_draw_and_keeps_nothing_refused) {
  for (const char* when :
       {"1969-12-31 20:00:00", "2262-04-12 00:00:00", "2263-01-01 00:00:00", "9999-06-01 00:00:00"}) {
    SCOPED_TRACE(when);
    std::filesystem::remove_all(data_root() / "game_data");
    std::filesystem::remove(game_settings::file_path());
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      const game_process r = at(when, free_draws);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(free_bag(r.out), nlohmann::json::array()) << "a free draw was given";
      EXPECT_NE(r.out.find("下次免费抽奖还需 04:00:00"), std::string::npos) << r.out.substr(0, 400);
      const game_settings s = game_settings::load();
      EXPECT_TRUE(s.problems.empty()) << s.problems.front();
      EXPECT_EQ(s.free_draw_time, 0);
    }
  }
  // The clock put right: the draw is there, and its time is kept.
  const game_process r = at("2026-05-01 12:00:00", free_draws);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(free_bag(r.out).size(), 997u);
  EXPECT_GT(game_settings::load().free_draw_time, 0);
}

}  // namespace
