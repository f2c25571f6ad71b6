// The console's dump and set on the objects of a real run: every public field shows, in its own
// JSON form; set reaches nested fields and list elements and refuses what a field cannot hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../common/app_process.hpp"
#include "class_fields.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Drives the console program with text lines and reads one JSON answer for each. The folder name
// holds only the process id, so tests run in one process reuse the same path, and SetUp has to
// clear it before creating it again.
struct console_dump_test : testing::Test {
  fs::path data = fs::temp_directory_path() / ("rf_console_dump_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(data);
    fs::create_directories(data);
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  // Sends a line that is expected to succeed. It uses EXPECT because gtest's ASSERT macros need a
  // void function, so after a refusal the caller still gets the answer and goes on. An answer
  // without "ok" counts as a refusal.
  static json must(console_process& c, const std::string& line) {
    json r = c.send(line);
    EXPECT_TRUE(r.value("ok", false)) << line << " -> " << r.dump().substr(0, 2000);
    return r;
  }
  static std::vector<std::string> paths(console_process& c, const std::string& type) {
    return must(c, "find " + type).value("paths", std::vector<std::string>{});
  }
  // Through the gate into the main menu.
  static void enter_menu(console_process& c) {
    // Asks before each frame, so it stops as soon as the menu exists and gives up after 20 frames.
    // The ASSERT below leaves only this helper, not the test that called it.
    for (int i = 0; i < 20 && paths(c, "gamemainmenu").empty(); ++i) must(c, "frames 1");
    ASSERT_FALSE(paths(c, "gamemainmenu").empty());
    must(c, "frames 1");
  }
  // From the menu into a run that has gone on long enough for monsters; returns the player's path.
  static std::string start_run(console_process& c) {
    must(c, "click Canvas/survivor_panel/start_button");
    must(c, "frames 1");
    must(c, "click Canvas/select_character/start_button");
    auto players = paths(c, "survivor_player");
    // Anything but exactly one player gives "", which the callers assert against; this function
    // returns a value and so cannot use ASSERT itself.
    if (players.size() != 1) return "";
    must(c, "set " + players[0] + " wudi_during 100000");
    // 400 steps are the 8 s named in the monster check, 0.02 s each. The exact clock text expected
    // by the tests depends on this count.
    must(c, "steps 400");
    return players[0];
  }
};

// The run manager, the monster pool, a monster, the player and the HUD: each dump has every public
// field the compiler sees in the class, with records as objects, lists as arrays, references as paths.
TEST_F(console_dump_test, the_run_objects_show_every_public_field) {
  console_process c({"--data-dir", data.string(), "--seed", "3"});
  enter_menu(c);
  const std::string player = start_run(c);
  ASSERT_FALSE(player.empty());
  const auto monsters = paths(c, "survivor_enemy");
  ASSERT_GT(monsters.size(), 3u) << "monsters after 8 s";
  // A set drops duplicates, so two monsters sharing a path would make it smaller than the list.
  // Unique paths matter because later commands address a monster by path alone.
  EXPECT_EQ(std::set<std::string>(monsters.begin(), monsters.end()).size(), monsters.size())
      << "every monster has a path of its own";

  struct object {
    std::string path, type;
  };
  // The type is used twice: to pick the behaviour out of the dump and to look up its class in the
  // headers. at(0) throws when no pool is found, which fails the test.
  const std::vector<object> objects = {
      {"survivor_mode_manager", "survivor_mode_manager"},
      {paths(c, "survivor_mode_enemy_object_pool").at(0), "survivor_mode_enemy_object_pool"},
      {monsters[0], "survivor_enemy"},
      {player, "survivor_player"},
      {"Canvas", "survivor_ui_manager"}};
  std::vector<std::string> types;
  for (const auto& o : objects) types.push_back(o.type);
  // The expected names come from the headers, so a newly added public field fails this test until
  // the dump shows it. These names have no scope, so each becomes a filter of its own and clang
  // runs at least once per class.
  auto members = class_fields::public_members_of(types);
  std::map<std::string, json> dumps;
  for (const auto& o : objects) {
    json d = must(c, "dump " + o.path);
    dumps[o.type] = behaviour_of(d, o.type.c_str());
    ASSERT_TRUE(dumps[o.type].is_object()) << o.path;
    // Guards the loop below, which would pass without checking anything if the field list came
    // back empty.
    EXPECT_GT(members[o.type].size(), 1u);
    for (const auto& m : members[o.type]) EXPECT_TRUE(dumps[o.type].contains(m)) << o.type << " dump lacks " << m;
  }

  // The loop above proved only that the names are present. From here on, the form and some of the
  // values of selected fields are checked, using the dumps already taken.
  const json& run = dumps["survivor_mode_manager"];
  EXPECT_TRUE(run["enemy_zengyi"].is_object() && run["enemy_zengyi"]["hp"].is_number()) << run["enemy_zengyi"];
  EXPECT_TRUE(run["monster_pool"].is_array() && run["monster_pool"][0].is_number_integer()) << run["monster_pool"];
  EXPECT_TRUE(run["arm_type"].is_number_integer());
  EXPECT_EQ(run["ui_manager_object"], "Canvas");
  EXPECT_TRUE(run["exp_point"].is_string()) << "a template shows as its name";
  const json& pool = dumps["survivor_mode_enemy_object_pool"];
  EXPECT_EQ(pool["enemy_objects"].size(), 7u) << pool["enemy_objects"];
  EXPECT_TRUE(pool["enemys"].is_array() && pool["enemys"][0].is_array()) << "parked monsters per kind";
  const json& monster = dumps["survivor_enemy"];
  EXPECT_EQ(monster["game_manager"], "survivor_mode_manager");
  EXPECT_EQ(monster["this_r"], monsters[0]) << "a component pointer shows its object's path";
  EXPECT_EQ(monster["origon_size"].size(), 3u);
  const json& me = dumps["survivor_player"];
  EXPECT_TRUE(me["this_zengyi"].is_object() && me["this_zengyi"].contains("crit_pro")) << me["this_zengyi"];
  EXPECT_EQ(me["woods_list"].size(), 3u);
  EXPECT_EQ(me["woods_list"][1].size(), 3u) << "3 x 3 areas of scenery";
  EXPECT_EQ(me["instance"], player);
  const json& hud = dumps["survivor_ui_manager"];
  EXPECT_EQ(hud["timer_ui"], "Canvas/timer_ui");
  EXPECT_EQ(hud["shown_panel"], "none");
  // After the 8 s played by start_run, 11:52 fits a countdown from 12:00: 720 - 8 = 712 s, which
  // is 11 min 52 s.
  EXPECT_EQ(hud["texts"]["timer_ui"], "11:52");
  EXPECT_EQ(hud["auto_attack_button_state"].size(), 2u);
}

// Children in order and the widget state: text, button, slider, image.
TEST_F(console_dump_test, a_dump_lists_children_and_widgets) {
  console_process c({"--data-dir", data.string(), "--seed", "3"});
  enter_menu(c);
  ASSERT_FALSE(start_run(c).empty());
  json canvas = must(c, "dump Canvas");
  std::vector<std::string> children = canvas["children"];
  // An ASSERT, because the fixed indexes below need at least five children.
  ASSERT_GE(children.size(), 6u);
  // The plates under the readings come first, so the readings are drawn over them.
  EXPECT_EQ(children[0], "exp_plate") << canvas["children"];
  EXPECT_EQ(children[4], "hp_slider") << canvas["children"];
  EXPECT_EQ(must(c, "dump Canvas/timer_ui")["widgets"]["ui_text"]["text"], "11:52");
  json button = must(c, "dump Canvas/auto_attack_button")["widgets"];
  EXPECT_EQ(button["ui_button"]["interactable"], true) << button;
  EXPECT_TRUE(button["ui_image"]["icon"].is_string()) << button;
  must(c, "set Canvas/auto_attack_button interactable false");
  // Dumps again because `button` is a copy of the earlier answer and would still say true.
  EXPECT_EQ(must(c, "dump Canvas/auto_attack_button")["widgets"]["ui_button"]["interactable"], false);
  json hp = must(c, "dump Canvas/hp_slider")["widgets"]["ui_slider"];
  // Checked before the equality below, which an empty slider with both values at 0 would also
  // pass.
  EXPECT_GT(hp.value("value", 0.0), 0.0) << hp;
  EXPECT_EQ(hp["value"], hp["max_value"]) << "full health";
}

// set reaches a field of a nested record and an element of a list; values a field cannot hold are
// refused with the reason, and the field keeps its value.
TEST_F(console_dump_test, set_reaches_nested_fields_and_refuses_what_a_field_cannot_hold) {
  console_process c({"--data-dir", data.string(), "--seed", "3"});
  enter_menu(c);
  const std::string player = start_run(c);
  ASSERT_FALSE(player.empty());
  // Sends a new dump on each call, so a field read after a set shows the program's present state,
  // not an earlier answer.
  auto field = [&](const std::string& path, const char* type) { return behaviour_of(must(c, "dump " + path), type); };

  // Values such as 0.5 and 0.25 are exact in binary, so they compare equal after passing through a
  // 32-bit float and JSON. 0.1 would come back as about 0.10000000149 and fail.
  must(c, "set " + player + " this_zengyi.hp 0.5");
  EXPECT_EQ(field(player, "survivor_player")["this_zengyi"]["hp"], 0.5);
  must(c, "set survivor_mode_manager monster_pool[0] 2");
  EXPECT_EQ(field("survivor_mode_manager", "survivor_mode_manager")["monster_pool"][0], 2);
  must(c, "set survivor_mode_manager enemy_zengyi.attack 0.25");
  EXPECT_EQ(field("survivor_mode_manager", "survivor_mode_manager")["enemy_zengyi"]["attack"], 0.25);

  // Taken after the accepted sets above, so the later comparison shows just what the refused lines
  // did.
  const json before_player = field(player, "survivor_player");
  const json before_run = field("survivor_mode_manager", "survivor_mode_manager");
  // `error` is a part of the message that must appear, not the whole text.
  struct row {
    std::string line, error;
  };
  // The numbers sit at the edges of the types. 2147483648 is one more than a 32-bit int holds;
  // 1e308 fits a double but not a float, whose largest value is about 3.4e38; 1e999 overflows a
  // double too. 0x10 is a form that strtod would accept, so a plain call to it would let the line
  // through.
  const std::vector<row> rows = {
      {"set " + player + " hp nan", "'nan' is not a finite number"},
      {"set " + player + " hp inf", "'inf' is not a finite number"},
      {"set " + player + " hp -infinity", "is not a finite number"},
      {"set " + player + " hp 1e308", "'1e308' is outside the values of a 32-bit float"},
      {"set " + player + " hp 1e999", "outside the values of a 32-bit float"},
      {"set " + player + " hp 0x10", "'0x10' is not a number"},
      {"set " + player + " level 2147483648", "'2147483648' is outside the values of a 32-bit whole number"},
      {"set " + player + " level 1.5", "'1.5' is not a whole number"},
      {"set " + player + " level 20000", "'20000' is outside 0 to 10000"},
      {"set " + player + " this_zengyi.fire_num 2147483648", "outside the values of a 32-bit whole number"},
      {"set " + player + " this_zengyi.nothing 1", "has no field 'this_zengyi.nothing'"},
      {"set " + player + " this_zengyi 1", "'this_zengyi' is a record: set one of its fields"},
      {"set " + player + " this_zengyi..hp 1", "is not a field path"},
      {"set " + player + " player_deskill[0 1", "is not a field path"},
      {"set " + player + " ui_manager Canvas", "is an object reference and cannot be set"},
      {"set survivor_mode_manager creat_enemy_num 100000000", "'100000000' is outside 0 to 100"},
      {"set survivor_mode_manager enemy_max_num -1", "outside 0 to 1000"},
      {"set survivor_mode_manager monster_pool 1", "'monster_pool' is a list: set one of its elements"},
      {"set survivor_mode_manager monster_pool[0] 7", "'7' is outside 0 to 3"},
      {"set survivor_mode_manager monster_pool[99] 1", "has no field 'monster_pool[99]'"},
      {"set survivor_mode_manager arm_type 13", "'13' is outside 0 to 12"},
      {"set survivor_mode_manager exp_point other", "'exp_point' cannot be set"},
      {"set survivor_mode_manager game_timer 2000000000", "outside 0 to 1e+09"},
      {"set Canvas shown_panel none", "'shown_panel' is shown only and cannot be set"},
  };
  for (const row& r : rows) {
    // Uses send, since must would report the expected refusal as a failure. The default of true
    // makes an answer without "ok" fail the check.
    json a = c.send(r.line);
    EXPECT_FALSE(a.value("ok", true)) << r.line;
    EXPECT_NE(a.value("error", "").find(r.error), std::string::npos) << r.line << " -> " << a.value("error", "");
  }
  // No steps or frames were sent since the snapshot, so a difference here can come only from a
  // line that was refused but still changed something.
  EXPECT_EQ(field(player, "survivor_player")["hp"], before_player["hp"]);
  EXPECT_EQ(field(player, "survivor_player")["level"], before_player["level"]);
  EXPECT_EQ(field(player, "survivor_player")["this_zengyi"], before_player["this_zengyi"]);
  const json after_run = field("survivor_mode_manager", "survivor_mode_manager");
  for (const char* k : {"creat_enemy_num", "monster_pool", "arm_type", "enemy_max_num"})
    EXPECT_EQ(after_run[k], before_run[k]) << k;
  // 100 is the upper end of the range 0 to 100 that refused 100000000 above, so the limit itself
  // must be accepted.
  must(c, "set survivor_mode_manager creat_enemy_num 100");
  must(c, "steps 50");  // the largest batch the console allows still plays
}

// A monster and the player show their body, collider, sprite and animator; a set goes through the
// component (the body's velocity is read back from the physics body) and what would break the
// engine is refused.
TEST_F(console_dump_test, a_dump_shows_the_engine_components_and_set_reaches_them) {
  console_process c({"--data-dir", data.string(), "--seed", "3"});
  enter_menu(c);
  const std::string player = start_run(c);
  ASSERT_FALSE(player.empty());
  const auto monsters = paths(c, "survivor_enemy");
  ASSERT_FALSE(monsters.empty());
  for (const std::string& path : {monsters[0], player}) {
    const json parts = must(c, "dump " + path)["components"];
    EXPECT_EQ(parts["rigidbody2d"]["velocity"].size(), 2u) << path << ": " << parts;
    EXPECT_EQ(parts["rigidbody2d"]["type"], 2) << "a dynamic body";
    // The collider names its own object's path, so body and collider sit on the same object.
    EXPECT_EQ(parts["circle_collider2d"]["attached_rigidbody"], path);
    EXPECT_EQ(parts["circle_collider2d"]["in_world"], true);
    EXPECT_TRUE(parts["circle_collider2d"]["radius"].is_number());
    EXPECT_EQ(parts["sprite_renderer"]["tint"].size(), 4u);
    EXPECT_TRUE(parts["animator"]["flags"].contains("move")) << parts["animator"];
  }
  const std::string monster = monsters[0];
  // Reads the components afresh on each call; the checks after each set depend on that.
  auto parts = [&] { return must(c, "dump " + monster)["components"]; };
  // The line gives a field without its component, and the answer tells which component took it.
  // That shows the name was resolved to the physics body.
  EXPECT_EQ(must(c, "set " + monster + " velocity[0] 7").value("component", ""), "rigidbody2d");
  EXPECT_EQ(parts()["rigidbody2d"]["velocity"][0], 7.0);
  must(c, "set " + monster + " tint[1] 0.25");
  EXPECT_EQ(parts()["sprite_renderer"]["tint"][1], 0.25);
  must(c, "set " + monster + " radius 0.5");
  EXPECT_EQ(parts()["circle_collider2d"]["radius"], 0.5);
  must(c, "set " + monster + " flags.move false");
  EXPECT_EQ(parts()["animator"]["flags"]["move"], false);

  // Holds the values after the accepted sets, so a velocity[0] of 7 is part of what the refused
  // lines must leave alone.
  const json before = parts();
  struct row {
    std::string line, error;
  };
  // Three kinds of refusal: a value the field cannot hold, a field that is only shown, and a flag
  // the animator does not have. The last must not create a new flag.
  const std::vector<row> rows = {
      {"set " + monster + " velocity[1] nan", "'nan' is not a finite number"},
      {"set " + monster + " type 3", "'3' is outside 0 to 2"},
      {"set " + monster + " is_trigger true", "'is_trigger' is shown only and cannot be set"},
      {"set " + monster + " awake false", "'awake' is shown only"},
      {"set " + monster + " flags.nothing true", "has no field 'flags.nothing'"},
  };
  for (const row& r : rows) {
    json a = c.send(r.line);
    EXPECT_FALSE(a.value("ok", true)) << r.line;
    EXPECT_NE(a.value("error", "").find(r.error), std::string::npos) << r.line << " -> " << a.value("error", "");
  }
  const json after = parts();
  EXPECT_EQ(after["rigidbody2d"]["velocity"], before["rigidbody2d"]["velocity"]);
  EXPECT_EQ(after["rigidbody2d"]["type"], 2);
  EXPECT_EQ(after["circle_collider2d"]["is_trigger"], false);
  must(c, "steps 20");  // the run goes on with the changed monster
}

// A line with bytes that are not UTF-8 gets an error answer of its own; the console goes on, and
// texts in UTF-8 pass.
TEST_F(console_dump_test, a_line_that_is_not_utf8_is_refused_and_the_console_goes_on) {
  console_process c({"--data-dir", data.string()});
  // Each line breaks UTF-8 in another way: a byte that never occurs, a lead byte with nothing
  // after it, a three-byte character cut after two, an overlong form of '/', the surrogate U+D800,
  // and a lead byte for values above U+10FFFF.
  const std::vector<std::string> bad = {"dump \xff",     "find \xc3",         "set a b \xe4\xb8",
                                        "dump \xc0\xaf", "dump \xed\xa0\x80", "\xf5\x80\x80\x80"};
  for (const auto& line : bad) {
    json r = c.send(line);
    // The replace handler matters because dump throws by default on invalid UTF-8, so an answer
    // that echoed the bad bytes would raise an exception while this message was being built.
    EXPECT_FALSE(r.value("ok", true)) << r.dump(-1, ' ', false, json::error_handler_t::replace);
    EXPECT_NE(r.value("error", "").find("is not UTF-8"), std::string::npos) << r.value("error", "");
  }
  EXPECT_EQ(must(c, "find 生存").value("paths", json::array()).size(), 0u);
  // A count of exactly 2 also shows that the refused lines and the find ran no frames.
  EXPECT_EQ(must(c, "frames 2").value("frame", 0), 2);
}

// A scene by name or index; an unknown one lists the scenes, in the console and on the command line.
TEST_F(console_dump_test, scenes_by_name_or_index_and_an_unknown_one_lists_them) {
  {
    // The enclosing braces destroy this console before the runs below use the same data folder.
    console_process c({"--data-dir", data.string()});
    EXPECT_EQ(must(c, "scene 1").value("scene", ""), "main_menu");
    EXPECT_EQ(must(c, "scene survivor_scene").value("scene", ""), "survivor_scene");
    for (const char* bad : {"scene 99", "scene nowhere", "scene -1"}) {
      json r = c.send(bad);
      EXPECT_FALSE(r.value("ok", true)) << bad;
      EXPECT_NE(r.value("error", "").find("the scenes are 0 start, 1 main_menu, 2 survivor_scene"), std::string::npos)
          << r.value("error", "");
    }
  }
  const std::string png = (data / "menu.png").string();
  // "1x" starts like a valid index, so a parser that stops at the first non-digit would wrongly
  // load scene 1.
  for (const char* bad : {"1x", "nowhere", "99"}) {
    auto r = run_ringfall("--screenshot " + png + " --scene " + bad + " --data-dir " + data.string());
    EXPECT_EQ(r.exit_code, 2) << bad << ": " << r.err;
    EXPECT_NE(r.err.find("the scenes are 0 start, 1 main_menu"), std::string::npos) << r.err;
    // "terminate" is what common C++ runtimes print for an uncaught exception, so this tells an
    // orderly error exit from a crash.
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
  }
#if RINGFALL_HAVE_SDL
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The two variables set above must be in the environment before the program starts, so that it
  // needs no display or sound device.
  auto ok = run_ringfall("--screenshot " + png + " --scene 1 --frames 2 --data-dir " + data.string());
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_TRUE(fs::exists(png));
#endif
}

// The session object shows the notice on screen: a button of a mode that is not open yet.
TEST_F(console_dump_test, the_session_object_shows_the_notice_on_screen) {
  console_process c({"--data-dir", data.string()});
  enter_menu(c);
  const std::string session = paths(c, "data_transform").at(0);
  // The notice must be empty first, or the text found at the end could have been there before the
  // click.
  EXPECT_EQ(behaviour_of(must(c, "dump " + session), "data_transform")["notice"], "");
  // Whichever of the not-open buttons the first tab shows.
  const json menu = behaviour_of(must(c, "dump Canvas/main_menu"), "gamemainmenu");
  bool clicked = false;
  // The menu's dump gives each button field as a path. A click on a button that is not shown is
  // refused, so send is used and the loop moves on; after the first success no further button is
  // clicked.
  for (const char* b : {"solider_button", "shop_button", "classical_room_button", "classical_room_test_button"})
    if (!clicked) clicked = c.send("click " + menu[b].get<std::string>()).value("ok", false);
  ASSERT_TRUE(clicked) << menu.dump();
  EXPECT_EQ(behaviour_of(must(c, "dump " + session), "data_transform")["notice"], "未开放,敬请期待");
}

}  // namespace
