#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../common/app_process.hpp"
#include "../common/test_files.hpp"

namespace fs = std::filesystem;

namespace {

// The saves' folder is a real small tmpfs (root only) that turns read-only or fills up while a battle
// runs; the data folder's lock stays outside it, as an open file keeps a folder from turning read-only.
class battle_folder_test : public ::testing::Test {
 protected:
  fs::path data;
  fs::path saves;
  bool mounted = false;

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    data = test_files::per_test_folder("ringfall_battle_folder_");
    fs::remove_all(data);
    saves = data / "game_data";
    fs::create_directories(saves);
    mounted = sh("mount -t tmpfs -o size=512k tmpfs " + saves.string());
    if (!mounted) GTEST_SKIP() << "no tmpfs could be mounted here";
  }
  void TearDown() override {
    if (mounted) sh("umount " + saves.string());
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  static bool sh(const std::string& cmd) { return std::system(("{ " + cmd + "; } > /dev/null 2>&1").c_str()) == 0; }

  // Starts a battle with gold to bank, spoils the folder under it and leaves by `leave`; returns the
  // notice and whether the menu came back.
  void leave_on_a_spoiled_folder(const std::string& spoil, const std::string& leave, const std::string& unspoil) {
    console_process c({"--defense-open", "--data-dir", data.string()});
    ASSERT_TRUE(c.send("save").value("ok", false));
    ASSERT_TRUE(c.send("scene classical_scene").value("ok", false));
    ASSERT_TRUE(c.send("set game_manager glod_coin 5000").value("ok", false));
    ASSERT_TRUE(c.send("steps 50").value("ok", false));
    ASSERT_TRUE(sh(spoil)) << spoil;
    if (leave == "back_menu_button") {
      ASSERT_TRUE(c.send("set mainbase_0 hp 0").value("ok", false));
      ASSERT_TRUE(c.send("frames 3").value("ok", false));
    }
    const nlohmann::json click = c.send("click battle_hud/" + leave);
    EXPECT_TRUE(click.value("ok", false)) << click.dump();
    c.send("frames 3");
    const std::string tips = c.send("dump data_transform/global_tips_plane/text").dump();
    EXPECT_NE(tips.find("存档失败"), std::string::npos) << tips;
    EXPECT_FALSE(c.send("dump game_manager").value("ok", true)) << "the battle is still there";
    ASSERT_TRUE(sh(unspoil)) << unspoil;
    const nlohmann::json after = c.send("save");
    EXPECT_EQ(after["saves"]["playerdata"]["glod_coin"], 0) << "nothing was saved";
    EXPECT_EQ(c.finish(), 1) << "only the dump of the battle that is gone fails: " << c.stderr_text();
  }
};

TEST_F(battle_folder_test, a_folder_turned_read_only_in_a_battle_never_keeps_the_player_there) {
  for (const char* leave : {"return_menu_button", "back_menu_button"}) {
    SCOPED_TRACE(leave);
    leave_on_a_spoiled_folder("mount -o remount,ro " + saves.string(), leave, "mount -o remount,rw " + saves.string());
  }
}

TEST_F(battle_folder_test, a_folder_filled_up_in_a_battle_never_keeps_the_player_there) {
  const fs::path filler = saves / "filler";
  for (const char* leave : {"return_menu_button", "back_menu_button"}) {
    SCOPED_TRACE(leave);
    leave_on_a_spoiled_folder("dd if=/dev/zero of=" + filler.string() + " bs=4k; true", leave,
                              "rm -f " + filler.string());
  }
}

}  // namespace
