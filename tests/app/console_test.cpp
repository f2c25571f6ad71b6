#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../common/app_process.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A data folder of its own for each test, so no save of the machine is touched.
struct data_folder {
  fs::path path;
  explicit data_folder(const std::string& name)
      : path(fs::temp_directory_path() / ("rf_console_" + name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~data_folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Sends a command that must succeed and returns its result.
json must(console_process& c, const std::string& line) {
  json r = c.send(line);
  EXPECT_TRUE(r.value("ok", false)) << line << " -> " << r.dump();
  return r;
}

std::vector<std::string> paths_of(console_process& c, const std::string& type) {
  return must(c, "find " + type).value("paths", std::vector<std::string>{});
}

}  // namespace

// The whole way a player takes: the start-up gate lets the player in, the menu opens the survival
// room, a run starts, a level-up offers talents and one is taken, the character falls, the end-of-run
// panel shows the score, and collecting it leaves a tenth of the score in the save.
TEST(console_test, a_run_from_the_gate_to_the_collected_reward_pays_a_tenth_of_the_score) {
  data_folder data("run");
  console_process c({"--data-dir", data.path.string(), "--seed", "7"});

  // The gate: the local stand-in service answers on a later frame and lets the player in.
  json gate = must(c, "dump fangchenmi");
  EXPECT_EQ(behaviour_of(gate, "fangchenmi").value("is_test", true), false) << gate.dump();
  must(c, "frames 1");
  EXPECT_EQ(behaviour_of(must(c, "dump fangchenmi_service"), "fangchenmi_service")["started_ids"].size(), 1u);
  int menu_frames = 0;
  while (paths_of(c, "gamemainmenu").empty() && menu_frames < 20) must(c, "frames 1"), ++menu_frames;
  ASSERT_FALSE(paths_of(c, "gamemainmenu").empty()) << "the gate never opened the main menu";
  must(c, "frames 1");  // the menu wires its buttons when it starts, on its first frame

  // Menu → survival room (map 0 is open from the first start) → character selection → run.
  must(c, "click Canvas/survivor_panel/start_button");
  ASSERT_FALSE(paths_of(c, "survivor_select_character_ui").empty());
  must(c, "frames 1");
  must(c, "click Canvas/select_character/start_button");
  auto players = paths_of(c, "survivor_player");
  ASSERT_EQ(players.size(), 1u);
  const std::string player = players[0];

  // One experience point short of level 1, and out of harm's way until the talent is taken.
  must(c, "set " + player + " exp 4");
  must(c, "set " + player + " wudi_during 10000");
  must(c, "click Canvas/auto_attack_button");
  must(c, "fire on");
  json steps = must(c, "steps 3000");  // ends early: the level-up stops the clock
  EXPECT_LT(steps.value("game_time", 1e9), 60.0) << "the first kill took a minute";
  json hud = behaviour_of(must(c, "dump Canvas"), "survivor_ui_manager");
  ASSERT_EQ(hud.value("shown_panel", ""), "deskill") << hud.dump();
  EXPECT_EQ(hud["texts"].value("level_text", ""), "LV 1");
  std::vector<int> drawn = hud.value("drawn_deskill", std::vector<int>{});
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_FALSE(c.send("steps 1").value("ok", true)) << "steps ran while the talent choice holds the game";

  must(c, "click Canvas/deskill_plane/deskill_transform/2");
  must(c, "click Canvas/deskill_plane/sure_select");
  json p = behaviour_of(must(c, "dump " + player), "survivor_player");
  EXPECT_EQ(p.value("player_deskill", std::vector<int>{}), std::vector<int>{drawn[2]});
  EXPECT_EQ(p.value("level", -1), 1);
  EXPECT_EQ(behaviour_of(must(c, "dump Canvas"), "survivor_ui_manager").value("shown_panel", ""), "none");
  double before = must(c, "steps 25").value("game_time", 0.0);
  EXPECT_GT(must(c, "steps 25").value("game_time", 0.0), before) << "the run did not go on after the talent";

  // The fall: no revive coin, so the end-of-run panel comes at once.
  must(c, "set " + player + " wudi_during 0");
  must(c, "set " + player + " hp -1");
  must(c, "steps 5");
  hud = behaviour_of(must(c, "dump Canvas"), "survivor_ui_manager");
  ASSERT_EQ(hud.value("shown_panel", ""), "reward") << hud.dump();
  EXPECT_EQ(hud["texts"].value("reward_plane_title", ""), "生存失败");
  const int score = std::stoi(hud["texts"].value("reward_text", "0"));
  json run = behaviour_of(must(c, "dump survivor_mode_manager"), "survivor_mode_manager");
  EXPECT_EQ(score, run.value("game_time", 0) + run.value("kill_monster_num", 0) + 50 * 1) << run.dump();
  EXPECT_GE(score, 50) << "a level-1 run scores at least 50";

  must(c, "click Canvas/reward_plane/reward_button");
  must(c, "frames 2");
  EXPECT_FALSE(paths_of(c, "survivor_select_character_ui").empty()) << "collecting goes back to the selection";
  EXPECT_EQ(c.finish(), 1) << "one line failed: the refused step";

  auto dump = run_ringfall("save dump --data-dir " + data.path.string());
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  EXPECT_EQ(json::parse(dump.out)["playerdata"]["glod_coin"], score / 10) << "score " << score;
}

// A bad line answers with an error naming its line number; the lines after it still run, and the
// exit code tells that something failed.
TEST(console_test, errors_name_the_line_and_the_console_goes_on) {
  data_folder data("errors");
  struct row {
    std::string line;
    std::string error;  // empty: the line must succeed
  };
  const std::vector<row> rows = {
      {"set fangchenmi is_test maybe", "is_test"},
      {"frames 1", ""},
      {"bogus 1 2", "unknown command 'bogus'"},
      {"frames x", "'x' is not a count"},
      {"frames -3", "'-3' is not a count"},
      {"frames", "usage: frames N"},
      {"steps 1 2", "usage: steps N"},
      {"move 1", "usage: move X Y"},
      {"aim left 2", "'left' is not a number"},
      {"fire maybe", "usage: fire on|off"},
      {"scene nowhere", "no scene 'nowhere'; the scenes are 0 start, 1 main_menu, "},
      {"click Canvas/nothing_here", "no object at 'Canvas/nothing_here'"},
      {"dump", "usage: dump PATH"},
      {"set data_transform no_such_field 1", "has no field 'no_such_field'"},
      {"set data_transform map_id lots", "map_id"},
      {"frames 2", ""},
  };
  // Blank lines and comments are skipped but still counted, as a text editor counts them.
  std::ostringstream script;
  std::vector<int> line_numbers;
  int number = 0;
  for (const row& r : rows) {
    script << "# next: " << r.line << "\n\n" << r.line << "\n";
    number += 3;
    line_numbers.push_back(number);
  }
  auto out = run_ringfall("--headless --script - --data-dir " + data.path.string(), script.str());
  EXPECT_EQ(out.exit_code, 1) << "failed lines must show in the exit code";

  std::istringstream lines(out.out);
  std::string text;
  size_t i = 0;
  for (; i < rows.size() && std::getline(lines, text); ++i) {
    json r = json::parse(text);
    const row& want = rows[i];
    EXPECT_EQ(r.value("line", 0), line_numbers[i]) << want.line;
    if (want.error.empty()) {
      EXPECT_TRUE(r.value("ok", false)) << want.line << " -> " << text;
      continue;
    }
    EXPECT_FALSE(r.value("ok", true)) << want.line;
    const std::string error = r.value("error", "");
    EXPECT_EQ(error.rfind("line " + std::to_string(line_numbers[i]) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(want.error), std::string::npos) << want.line << " -> " << error;
  }
  EXPECT_EQ(i, rows.size()) << "one answer per command:\n" << out.out;
  // The frames before and after the errors all ran.
  EXPECT_EQ(json::parse(text).value("frame", 0), 3) << text;

  auto missing =
      run_ringfall("--headless --script " + (data.path / "none.txt").string() + " --data-dir " + data.path.string());
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("cannot read script"), std::string::npos) << missing.err;
}
