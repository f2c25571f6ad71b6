// Screens of the game drawn offscreen by the game binary and read back. Needs the SDL frontend
// (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../common/app_process.hpp"
#include "../common/png_image.hpp"
#include "platform/files.hpp"
#include "save/player_data.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A rectangle of the 1920×1080 canvas as the scene builders give it: centre and size, y up.
struct canvas_rect {
  float x, y, w, h;
};

struct rgb {
  int r, g, b;
  int brightness() const { return (r + g + b) / 3; }
};

// A screenshot read back as colour triples. The canvas fills the whole 16:9 picture.
class screen_image {
 public:
  int w = 0, h = 0;
  std::vector<rgb> px;

  bool load(const fs::path& file) {
    png_image png;
    if (!png.load(file.string())) return false;
    w = png.w;
    h = png.h;
    px.clear();
    px.reserve(png.px.size());
    for (uint32_t p : png.px) px.push_back({png_image::r(p), png_image::g(p), png_image::b(p)});
    return true;
  }
  size_t distinct_colours() const {
    std::set<int> seen;
    for (const rgb& p : px) seen.insert(p.r << 16 | p.g << 8 | p.b);
    return seen.size();
  }
  template <class F>
  int count(const canvas_rect& r, F pred) const {
    int n = 0;
    each(r, [&](const rgb& p) { n += pred(p) ? 1 : 0; });
    return n;
  }
  int area(const canvas_rect& r) const {
    return count(r, [](const rgb&) { return true; });
  }
  double mean_brightness(const canvas_rect& r) const {
    double sum = 0;
    int n = 0;
    each(r, [&](const rgb& p) { sum += p.brightness(), ++n; });
    return n ? sum / n : 0;
  }
  // Pixels of the rectangle that differ clearly between two pictures of the same size.
  int differing(const screen_image& o, const canvas_rect& r) const {
    int n = 0;
    for_each_index(r, [&](size_t i) { n += std::abs(px[i].brightness() - o.px[i].brightness()) > 60 ? 1 : 0; });
    return n;
  }

 private:
  template <class F>
  void for_each_index(const canvas_rect& r, F f) const {
    const float s = static_cast<float>(h) / 1080;
    const int x0 = std::max(0, static_cast<int>((r.x - r.w / 2 + 960) * s));
    const int x1 = std::min(w, static_cast<int>((r.x + r.w / 2 + 960) * s));
    const int y0 = std::max(0, static_cast<int>((540 - r.y - r.h / 2) * s));
    const int y1 = std::min(h, static_cast<int>((540 - r.y + r.h / 2) * s));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) f(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x));
  }
  template <class F>
  void each(const canvas_rect& r, F f) const {
    for_each_index(r, [&](size_t i) { f(px[i]); });
  }
};

bool light_text(const rgb& p) { return p.brightness() > 200; }
bool dark_text(const rgb& p) { return p.brightness() < 90; }
// The pale green of the talent card tapped (the focus outline is yellow).
bool tapped_green(const rgb& p) { return p.g > 200 && p.r > 130 && p.r < 190 && p.b > 130 && p.b < 190; }
// The zombies' light green (trees, bushes and the field are darker greens, spiders a lighter one).
bool zombie(const rgb& p) { return std::abs(p.r - 140) <= 10 && std::abs(p.g - 204) <= 8 && std::abs(p.b - 103) <= 10; }

// The screenshots go to RINGFALL_SCREENSHOT_DIR when it is set (the README's pictures are made that
// way), else to a temporary folder removed afterwards. Each test has a data folder of its own.
class screenshot_test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path base = fs::temp_directory_path() / ("rf_shots_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(base);
    data_ = base / "data";
    fs::create_directories(data_);
    const char* keep = std::getenv("RINGFALL_SCREENSHOT_DIR");
    shots_ = keep && *keep ? fs::path(keep) : base / "shots";
    fs::create_directories(shots_);
    base_ = base;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  // Writes the save the game will find, through the game's own save code.
  void change_save(const std::function<void(player_data&)>& change) {
    platform::files::set_persistent_data_path(data_);
    player_data p = player_data::load();
    change(p);
    player_data::save(p);
  }

  std::unique_ptr<console_process> open_console() {
    return std::make_unique<console_process>(std::vector<std::string>{"--data-dir", data_.string(), "--seed", "11"});
  }

  static json must(console_process& c, const std::string& line) {
    json r = c.send(line);
    EXPECT_TRUE(r.value("ok", false)) << line << " -> " << r.dump();
    return r;
  }
  static bool has(console_process& c, const std::string& type) {
    return !must(c, "find " + type).value("paths", std::vector<std::string>{}).empty();
  }
  static json hud(console_process& c) { return behaviour_of(must(c, "dump Canvas"), "survivor_ui_manager"); }

  // Through the start-up gate into the main menu, one frame after it started.
  static void enter_menu(console_process& c) {
    for (int i = 0; i < 20 && !has(c, "gamemainmenu"); ++i) must(c, "frames 1");
    ASSERT_TRUE(has(c, "gamemainmenu"));
    must(c, "frames 2");
  }
  // From the menu through the character selection into a run; returns the player's path.
  static std::string start_run(console_process& c, int weapon = 0) {
    must(c, "click Canvas/survivor_panel/start_button");
    must(c, "frames 1");
    for (int i = 0; i < weapon; ++i) must(c, "click Canvas/select_character/right_button");
    must(c, "click Canvas/select_character/start_button");
    auto paths = must(c, "find survivor_player").value("paths", std::vector<std::string>{});
    if (paths.size() != 1) return "";
    const std::string player = paths[0];
    // The character cannot be hurt: the pictures need it standing, not its hp.
    must(c, "set " + player + " wudi_during 100000");
    must(c, "click Canvas/auto_attack_button");
    must(c, "fire on");
    return player;
  }
  // Takes a talent that keeps the picture busy: a drone or more shots if offered, never one that
  // hides the damage numbers (4: only critical hits hurt) or that fills the field with spiders (23).
  static void pick_talent(console_process& c) {
    std::vector<int> drawn = hud(c).value("drawn_deskill", std::vector<int>{});
    size_t card = 0;
    int best = 1000;
    const std::vector<int> liked = {26, 31, 16, 22, 7, 8, 10};
    for (size_t i = 0; i < drawn.size(); ++i) {
      auto it = std::find(liked.begin(), liked.end(), drawn[i]);
      int rank = it != liked.end() ? static_cast<int>(it - liked.begin()) : drawn[i] == 4 || drawn[i] == 23 ? 999 : 100;
      if (rank < best) best = rank, card = i;
    }
    must(c, "click Canvas/deskill_plane/deskill_transform/" + std::to_string(card));
    must(c, "click Canvas/deskill_plane/sure_select");
  }
  // Plays on to `seconds` of game time, taking the talents offered on the way (talent 20 offers two).
  static double play_until(console_process& c, double seconds) {
    double t = must(c, "steps 0").value("game_time", 0.0);
    for (int guard = 0; guard < 200 && t < seconds; ++guard) {
      if (hud(c).value("shown_panel", "") == "deskill") {
        pick_talent(c);
        continue;
      }
      json r = must(c, "steps " + std::to_string(static_cast<int>((seconds - t) * 50) + 1));
      t = r.value("game_time", t);
    }
    return t;
  }

  static std::vector<float> position_of(console_process& c, const std::string& path) {
    return must(c, "dump " + path).value("position", std::vector<float>{0, 0, 0});
  }
  // The canvas rectangle of the newest damage number when it lies on screen and clear of the
  // character (whose white picture would pass for text); else an empty rectangle. The camera follows
  // the standing character and shows 100 canvas pixels per world unit.
  static canvas_rect number_on_screen(console_process& c, const std::string& player) {
    // The newest number comes first among the HUD's children; numbers that have had their time
    // wait, hidden, for reuse.
    std::string newest;
    const json hud_object = must(c, "dump Canvas");
    for (const std::string child : hud_object["children"])
      if (child.rfind("pain_num_text", 0) == 0) {
        newest = child;
        break;
      }
    if (newest.empty()) return {0, 0, 0, 0};
    json d = must(c, "dump Canvas/" + newest);
    if (!d.value("active", false)) return {0, 0, 0, 0};
    json n = behaviour_of(d, "survivor_pain_num");
    std::vector<float> at = n.value("position", std::vector<float>{1e6f, 0, 0});
    const std::vector<float> me = position_of(c, player);
    const float x = (at[0] - me[0]) * 100, y = (at[1] + n.value("y", 0.0f) - me[1]) * 100;
    const float from_me = std::hypot(at[0] - me[0], at[1] - me[1]);
    if (std::abs(x) > 800 || std::abs(y) > 380 || from_me < 1.2f) return {0, 0, 0, 0};
    return {x, y, 240, 90};
  }

  screen_image shoot(console_process& c, const std::string& name) {
    const fs::path file = shots_ / name;
    must(c, "screenshot " + file.string());
    screen_image img;
    EXPECT_TRUE(img.load(file)) << file << ": " << IMG_GetError();
    EXPECT_EQ(img.w, 1280);
    EXPECT_EQ(img.h, 720);
    EXPECT_LT(fs::file_size(file), 300u * 1024) << file;
    EXPECT_GT(img.distinct_colours(), 100u) << name << " looks blank";
    return img;
  }

  // The screen now, for a check only (not kept with the pictures).
  screen_image peek(console_process& c) {
    const fs::path file = base_ / "peek.png";
    must(c, "screenshot " + file.string());
    screen_image img;
    EXPECT_TRUE(img.load(file)) << file << ": " << IMG_GetError();
    return img;
  }

  fs::path base_, data_, shots_;
};

constexpr canvas_rect menu_title{-680, 485, 500, 90};
constexpr canvas_rect menu_tab_labels{0, -475, 1900, 100};
constexpr canvas_rect menu_panel_title{0, 340, 900, 80};

TEST_F(screenshot_test, main_menu_in_chinese_and_in_english) {
  screen_image zh, en;
  {
    auto c = open_console();
    enter_menu(*c);
    EXPECT_EQ(behaviour_of(must(*c, "dump data_transform"), "local_manager").value("now_langage", -1), 0);
    zh = shoot(*c, "main_menu_zh.png");
  }
  // The language drop-down stores its choice in the save; the next start reads it from there.
  change_save([](player_data& p) { p.language = 1; });
  {
    auto c = open_console();
    enter_menu(*c);
    EXPECT_EQ(behaviour_of(must(*c, "dump data_transform"), "local_manager").value("now_langage", -1), 1);
    en = shoot(*c, "main_menu_en.png");
  }
  for (const screen_image* img : {&zh, &en}) {
    EXPECT_GT(img->count(menu_title, light_text), 300) << "the game's name in the top bar";
    EXPECT_GT(img->count(menu_tab_labels, light_text), 1000) << "the five tab labels";
    EXPECT_GT(img->count(menu_panel_title, light_text), 300) << "the survival panel's title";
  }
  // The same layout with other words: the labels differ, the name in the top bar does not.
  EXPECT_GT(zh.differing(en, menu_tab_labels), 1000);
  EXPECT_GT(zh.differing(en, menu_panel_title), 300);
  EXPECT_LT(zh.differing(en, menu_title), 50);
}

TEST_F(screenshot_test, character_selection) {
  auto c = open_console();
  enter_menu(*c);
  must(*c, "click Canvas/survivor_panel/start_button");
  must(*c, "frames 2");
  ASSERT_TRUE(has(*c, "survivor_select_character_ui"));
  screen_image img = shoot(*c, "character_selection.png");
  EXPECT_GT(img.count({0, 490, 800, 80}, light_text), 400) << "the title";
  EXPECT_GT(img.count({-480, 40, 800, 80}, light_text), 300) << "the character's name";
  EXPECT_GT(img.count({480, -420, 380, 120}, light_text), 300) << "the start button's label";
  // The weapon table: a label and a value on each of its five rows.
  EXPECT_GT(img.count({480, -30, 800, 340}, light_text), 1500);
}

// One run gives two pictures: the first talent choice, and the field at one minute with monsters and
// damage numbers and no panel in front.
TEST_F(screenshot_test, talent_panel_and_a_run_at_one_minute) {
  auto c = open_console();
  enter_menu(*c);
  const std::string player = start_run(*c);
  ASSERT_FALSE(player.empty());
  must(*c, "set " + player + " exp 4");  // the first kill brings the first level
  must(*c, "steps 3000");
  ASSERT_EQ(hud(*c).value("shown_panel", ""), "deskill");
  must(*c, "click Canvas/deskill_plane/deskill_transform/1");  // the description shows under the cards
  screen_image panel = shoot(*c, "talent_panel.png");
  const canvas_rect cards{0, 140, 1500, 480}, info{0, -235, 1460, 190}, first_card{-505, 260, 340, 160};
  EXPECT_GT(panel.count(cards, [](const rgb& p) { return p.brightness() > 180; }), panel.area(cards) / 2)
      << "six light cards";
  EXPECT_GT(panel.count(first_card, dark_text), 300) << "the first card's name";
  EXPECT_GT(panel.count(info, dark_text), 600) << "the chosen talent's description";
  EXPECT_GT(panel.count({0, 430, 800, 80}, light_text), 400) << "the panel's title";
  pick_talent(*c);

  // The gun rests for the last seconds of the minute so the monsters close in, then fires again:
  // the picture is taken when a damage number stands on screen, clear of the character.
  EXPECT_GE(play_until(*c, 54), 54.0);
  must(*c, "fire off");
  EXPECT_GE(play_until(*c, 60), 60.0);
  must(*c, "fire on");
  canvas_rect number{0, 0, 0, 0};
  for (int i = 0; i < 500 && number.w == 0; ++i) {
    if (hud(*c).value("shown_panel", "") == "deskill") pick_talent(*c);
    must(*c, "steps 1");
    if (must(*c, "find survivor_pain_num").value("paths", std::vector<std::string>{}).empty()) continue;
    number = number_on_screen(*c, player);
  }
  ASSERT_GT(number.w, 0) << "no damage number came on screen";
  json h = hud(*c);
  EXPECT_EQ(h.value("shown_panel", ""), "none");
  const std::string timer = h["texts"].value("timer_ui", "");
  ASSERT_EQ(timer.size(), 5u) << timer;
  const int elapsed = 720 - (std::stoi(timer.substr(0, 2)) * 60 + std::stoi(timer.substr(3)));
  EXPECT_NEAR(elapsed, 62, 8) << "the clock shows " << timer;  // a minute, plus the wait for a number
  screen_image run = shoot(*c, "run_one_minute.png");
  EXPECT_GT(run.count(number, [](const rgb& p) { return light_text(p) || (p.r > 200 && p.g < 60 && p.b < 60); }), 40)
      << "the damage number at " << number.x << "," << number.y;
  EXPECT_GT(run.count({0, 425, 300, 70}, light_text), 300) << "the clock";
  EXPECT_GT(run.count({-660, 490, 520, 40}, light_text), 50) << "the hp on its bar";
  // (One of them walks under the magazine count's plate at this moment.)
  EXPECT_GT(run.count({0, 0, 1920, 1080}, zombie), 500) << "monsters around the character";
}

// Code points of Chinese, Japanese and Korean writing and their full-width punctuation.
bool is_cjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::vector<char32_t> code_points(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
    for (size_t k = 1; k < static_cast<size_t>(n) && i + k < s.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += static_cast<size_t>(n);
  }
  return out;
}

// Every text the screen draws now (texts, drop-down choices, notices): none may be Chinese, except in
// the language choice, which names each language in its own writing.
void expect_no_cjk_drawn(console_process& c, const std::string& screen) {
  json texts = c.send("texts").value("texts", json::array());
  EXPECT_FALSE(texts.empty()) << screen;
  for (const json& t : texts) {
    const std::string path = t.value("path", ""), text = t.value("text", "");
    if (path.size() >= 15 && path.compare(path.size() - 15, 15, "language_select") == 0) continue;
    for (char32_t ch : code_points(text))
      if (is_cjk(ch)) {
        ADD_FAILURE() << screen << ": '" << text << "' at " << path;
        break;
      }
  }
}

TEST(cjk_check, finds_chinese_and_full_width_marks_only) {
  struct cjk_case {
    const char* text;
    bool cjk;
  };
  for (const auto& c : std::vector<cjk_case>{{"Revive coins: 2", false},
                                             {"复活币：2", true},
                                             {"Score：", true},  // a full-width colon
                                             {"×2  LV 3  <color=#919191>0000</color>7", false},
                                             {"Pause \u00e9", false}}) {
    bool found = false;
    for (char32_t ch : code_points(c.text)) found = found || is_cjk(ch);
    EXPECT_EQ(found, c.cjk) << c.text;
  }
}

// With English chosen every screen of a survival run, and every notice on the way, is English: the
// selection (and a weapon's values), a talent choice, the pause overlay and its question, the end
// panel, the revive and ad panels and the ad's notices.
TEST_F(screenshot_test, survival_screens_in_english) {
  change_save([](player_data& p) { p.language = 1; });
  auto c = open_console();
  enter_menu(*c);
  expect_no_cjk_drawn(*c, "main menu");
  must(*c, "click Canvas/survivor_panel/maps/map_1");
  must(*c, "click Canvas/survivor_panel/start_button");
  EXPECT_EQ(behaviour_of(must(*c, "dump data_transform"), "data_transform").value("global_tips_bool", false), true);
  expect_no_cjk_drawn(*c, "locked map notice");
  must(*c, "click Canvas/survivor_panel/maps/map_0");
  must(*c, "click Canvas/survivor_panel/start_button");
  must(*c, "frames 2");
  screen_image selection = shoot(*c, "character_selection_en.png");
  EXPECT_GT(selection.count({0, 490, 1300, 80}, light_text), 400) << "the title";
  EXPECT_GT(selection.count({-480, -420, 380, 120}, light_text), 300) << "the back button's label";
  expect_no_cjk_drawn(*c, "selection");
  for (int i = 0; i < 5; ++i) must(*c, "click Canvas/select_character/right_button");
  expect_no_cjk_drawn(*c, "the heavy machine gun's values");
  must(*c, "click Canvas/select_character/back_button");  // the main menu again, then a run
  must(*c, "frames 2");
  ASSERT_TRUE(has(*c, "gamemainmenu"));
  const std::string player = start_run(*c);
  ASSERT_FALSE(player.empty());
  expect_no_cjk_drawn(*c, "HUD");
  must(*c, "set " + player + " exp 4");
  must(*c, "steps 3000");
  ASSERT_EQ(hud(*c).value("shown_panel", ""), "deskill");
  must(*c, "click Canvas/deskill_plane/sure_select");  // no card yet: the panel asks for one
  must(*c, "click Canvas/deskill_plane/deskill_transform/1");
  screen_image talents = shoot(*c, "talent_panel_en.png");
  EXPECT_GT(talents.count({0, -235, 1460, 190}, dark_text), 600) << "the chosen talent's description";
  expect_no_cjk_drawn(*c, "talent choice");
  pick_talent(*c);

  must(*c, "steps 200");
  must(*c, "key escape");
  ASSERT_EQ(hud(*c).value("shown_panel", ""), "pause");
  screen_image pause = shoot(*c, "pause_en.png");
  EXPECT_GT(pause.count({0, 320, 800, 90}, light_text), 400) << "the overlay's title";
  EXPECT_GT(pause.count({0, 30, 1180, 260}, light_text), 150) << "the talent held";
  expect_no_cjk_drawn(*c, "pause");
  must(*c, "click Canvas/pause_plane/pause_restart_button");
  expect_no_cjk_drawn(*c, "restart question");
  must(*c, "key escape");  // closes the question, the overlay stays
  EXPECT_EQ(hud(*c).value("shown_panel", ""), "pause");
  must(*c, "key escape");
  EXPECT_EQ(hud(*c).value("shown_panel", ""), "none");

  must(*c, "set " + player + " wudi_during 0");
  must(*c, "set " + player + " hp 0");
  must(*c, "frames 2");
  ASSERT_EQ(hud(*c).value("shown_panel", ""), "reward");
  screen_image result = shoot(*c, "result_en.png");
  EXPECT_GT(result.count({0, 300, 900, 100}, light_text), 400) << "the result's title";
  expect_no_cjk_drawn(*c, "result");
  must(*c, "click Canvas/reward_plane/open_relife_button");
  screen_image revive = shoot(*c, "revive_en.png");
  EXPECT_GT(revive.count({0, 220, 800, 90}, light_text), 300) << "the revive panel's title";
  expect_no_cjk_drawn(*c, "revive");
  must(*c, "click Canvas/relife_plane/relife_button");  // no revive coin: the ad panel
  ASSERT_EQ(hud(*c).value("shown_panel", ""), "ad");
  screen_image ad = shoot(*c, "ad_en.png");
  EXPECT_GT(ad.count({0, 220, 800, 90}, light_text), 300) << "the ad panel's title";
  expect_no_cjk_drawn(*c, "ad panel");
  must(*c, "click Canvas/ad_plane/to_ad_button");
  expect_no_cjk_drawn(*c, "the ad's notice");
  must(*c, "frames 160");
  ASSERT_EQ(hud(*c).value("shown_panel", ""), "relife");
  expect_no_cjk_drawn(*c, "coins granted");
}

// The pause overlay in the game's own language.
// Each of weapons 5 to 12 in a run at about twenty seconds, taken just after a shot while its
// effect is on screen: the heavy gun's and the shotgun's bullets, the flame, a grenade in the air or
// its blast, the two beams, a fireball or its blast, the lightning's links.
TEST_F(screenshot_test, each_new_weapon_firing_in_a_run) {
  struct weapon_shot {
    int weapon;
    const char* file;
    bool (*effect)(const rgb&);
    int least;  // pixels of the effect's colours in the field
  };
  auto bullet = [](const rgb& p) { return p.r > 220 && p.g > 190 && p.b < 140; };
  auto flame = [](const rgb& p) { return p.r > 200 && p.g > 60 && p.g < 200 && p.b < 90; };
  auto red_beam = [](const rgb& p) { return p.r > 200 && p.g < 120 && p.b < 130 && p.b > 30; };
  auto green_beam = [](const rgb& p) { return p.g > 200 && p.r < 160 && p.b < 170; };
  auto lightning = [](const rgb& p) { return p.b > 225 && p.g > 185 && p.r > 150 && p.b > p.r + 15; };
  const weapon_shot shots[] = {
      {5, "weapon_5_heavy_machine_gun.png", +bullet, 40}, {6, "weapon_6_flamethrower.png", +flame, 400},
      {7, "weapon_7_grenade_launcher.png", +flame, 60},   {8, "weapon_8_shotgun.png", +bullet, 60},
      {9, "weapon_9_laser_rifle.png", +red_beam, 80},     {10, "weapon_10_laser_pistol.png", +green_beam, 40},
      {11, "weapon_11_fireball.png", +flame, 60},         {12, "weapon_12_chain_lightning.png", +lightning, 30},
  };
  const canvas_rect field{-200, 0, 1400, 860};
  for (const weapon_shot& s : shots) {
    auto c = open_console();
    enter_menu(*c);
    const std::string player = start_run(*c, s.weapon);
    ASSERT_FALSE(player.empty()) << s.weapon;
    auto arms = must(*c, "find survivor_combat_arm").value("paths", std::vector<std::string>{});
    ASSERT_EQ(arms.size(), 1u) << "weapon " << s.weapon << " has its firing part";
    EXPECT_GE(play_until(*c, 20), 20.0);
    int seen = 0;
    for (int i = 0; i < 600 && seen < s.least; ++i) {
      if (hud(*c).value("shown_panel", "") == "deskill") pick_talent(*c);
      must(*c, "steps 1");
      const float idle = behaviour_of(must(*c, "dump " + arms[0]), "survivor_combat_arm").value("idle_timer", 9.0f);
      if (idle > (s.weapon == 7 || s.weapon == 11 ? 0.3f : 0.03f)) continue;
      seen = shoot(*c, s.file).count(field, s.effect);
    }
    EXPECT_GE(seen, s.least) << s.file << ": the weapon's effect never stood on screen";
  }
}

TEST_F(screenshot_test, pause_overlay_in_chinese) {
  auto c = open_console();
  enter_menu(*c);
  const std::string player = start_run(*c);
  ASSERT_FALSE(player.empty());
  must(*c, "set " + player + " exp 4");  // a talent to list
  must(*c, "steps 3000");
  ASSERT_EQ(hud(*c).value("shown_panel", ""), "deskill");
  pick_talent(*c);
  must(*c, "steps 100");
  must(*c, "click Canvas/stop_button");
  ASSERT_EQ(hud(*c).value("shown_panel", ""), "pause");
  screen_image pause = shoot(*c, "pause_zh.png");
  EXPECT_GT(pause.count({0, 320, 800, 90}, light_text), 300) << "the overlay's title";
  EXPECT_GT(pause.count({0, -290, 1200, 110}, light_text), 600) << "the three buttons' labels";
}

TEST_F(screenshot_test, dark_map) {
  change_save([](player_data& p) { p.survivour_map_lock = {0, 1}; });
  auto c = open_console();
  enter_menu(*c);
  must(*c, "click Canvas/survivor_panel/maps/map_1");
  const std::string player = start_run(*c);
  ASSERT_FALSE(player.empty());
  EXPECT_EQ(behaviour_of(must(*c, "dump survivor_mode_manager"), "survivor_mode_manager").value("map_id", -1), 1);
  play_until(*c, 20);
  ASSERT_EQ(hud(*c).value("shown_panel", ""), "none");
  screen_image img = shoot(*c, "dark_map.png");
  // Night: the edges of the field lie in the dark, the light around the character shows the ground.
  const canvas_rect edges[] = {{-860, -470, 200, 140}, {-860, 0, 200, 200}, {860, -490, 200, 100}, {0, -490, 400, 100}};
  double around = img.mean_brightness({0, 0, 360, 360});
  for (const canvas_rect& e : edges) {
    double edge = img.mean_brightness(e);
    EXPECT_LT(edge, 12) << "edge at " << e.x << "," << e.y;
    EXPECT_GT(around, edge + 15) << "edge at " << e.x << "," << e.y;
  }
  EXPECT_GT(img.count({0, 425, 300, 70}, light_text), 300) << "the clock stays readable";
}

// The battle-preparation screen in both modes and both languages. Chinese opens soldier mode through
// the settings tab's switch, English through --defense-open; the 800x600 pictures show the same
// screen letterboxed in a small window.
TEST_F(screenshot_test, preparation_screen_heroes_and_soldiers_in_chinese_and_english) {
  struct language_case {
    const char* name;
    int language;
    bool command_line;
    const char* skill_title;   // hero 2, skill 2
    const char* soldier_name;  // soldier 0
    const char* back;          // the confirm button's word in soldier mode
  };
  const canvas_rect list{-620, 0, 590, 756}, info{340, 330, 1120, 276}, skills{440, 100, 840, 120},
      stats{330, -36, 1160, 110}, first_slot{48, -350, 80, 80}, last_slot{832, -350, 80, 80};
  std::vector<screen_image> heroes, soldiers;
  for (const language_case& l : {language_case{"zh", 0, false, "建造兵营", "步枪兵", "返回"},
                                 language_case{"en", 1, true, "Barracks", "Rifleman", "Back"}}) {
    change_save([&](player_data& p) { p.language = l.language; });
    std::vector<std::string> args{"--data-dir", data_.string(), "--seed", "11"};
    if (l.command_line) args.push_back("--defense-open");
    console_process c(args);
    enter_menu(c);
    must(c, "click Canvas/main_menu/tabs/hero_tab");
    must(c, "click Canvas/hero_panel/hero_button");
    json z = behaviour_of(must(c, "dump Canvas/zhanbei_ui"), "zhanbei_UI");
    EXPECT_EQ(z.value("now_type", 0), 1) << l.name;
    EXPECT_EQ(z.value("items", json::array()).size(), 10u) << l.name;
    must(c, "click Canvas/zhanbei_ui/select_item_transform/2");
    must(c, "click Canvas/zhanbei_ui/skill_transform/1");
    z = behaviour_of(must(c, "dump Canvas/zhanbei_ui"), "zhanbei_UI");
    EXPECT_EQ(z["texts"].value("info_text", "").rfind(std::string("<color=#ffffff><size=50>") + l.skill_title, 0), 0u)
        << z.dump();
    heroes.push_back(shoot(c, std::string("preparation_hero_") + l.name + ".png"));
    const fs::path small = shots_ / (std::string("preparation_hero_") + l.name + "_800x600.png");
    must(c, "screenshot " + small.string() + " 800 600");
    screen_image s;
    ASSERT_TRUE(s.load(small));
    EXPECT_EQ(s.w, 800);
    EXPECT_EQ(s.h, 600);
    EXPECT_GT(s.distinct_colours(), 100u);

    must(c, "click Canvas/zhanbei_ui/close_button");
    if (!l.command_line) {
      must(c, "click Canvas/main_menu/tabs/settings_tab");
      must(c, "click Canvas/settings_panel/defense_open_button");
      must(c, "click Canvas/main_menu/tabs/hero_tab");
    }
    must(c, "click Canvas/hero_panel/solider_button");
    must(c, "click Canvas/zhanbei_ui/update_transform/0");
    z = behaviour_of(must(c, "dump Canvas/zhanbei_ui"), "zhanbei_UI");
    EXPECT_EQ(z.value("now_type", 0), 2) << l.name;
    EXPECT_EQ(z.value("items", json::array()).at(0), l.soldier_name);
    EXPECT_EQ(z["texts"].value("data1", ""), "100");
    EXPECT_EQ(z["texts"].value("sure_select_hero_text", ""), l.back);
    soldiers.push_back(shoot(c, std::string("preparation_soldiers_") + l.name + ".png"));
  }
  for (const auto* group : {&heroes, &soldiers})
    for (const screen_image& img : *group) {
      EXPECT_GT(img.count(list, light_text), 3000) << "the names of the list";
      EXPECT_GT(img.count(info, light_text), 800) << "the description";
      EXPECT_GT(img.count(stats, light_text), 300) << "the four stats (figures)";
      EXPECT_GT(img.count(first_slot, light_text), 80) << "a weapon picture in the first slot";
    }
  for (const screen_image& img : heroes) {
    EXPECT_GT(img.count(skills, light_text), 1500) << "three skill labels";
    EXPECT_GT(img.count(last_slot, light_text), 80) << "hero 2 has eight soldier weapons";
  }
  for (const screen_image& img : soldiers) {
    EXPECT_LT(img.count(skills, light_text), 50) << "soldiers have no skills";
    EXPECT_LT(img.count(last_slot, light_text), 10) << "the rifleman's two weapons leave the last slot empty";
  }
  // The same screen with the other language's words.
  EXPECT_GT(heroes[0].differing(heroes[1], info), 500);
  EXPECT_GT(heroes[0].differing(heroes[1], list), 500);
  EXPECT_GT(heroes[0].differing(soldiers[0], list), 1000);
}

// Wave 5 of a defense battle of hero 0: a dozen soldiers bought through the panel hold the base
// against the wave. Every creature has its health bar, and the gold and wave stand at the top.
TEST_F(screenshot_test, defense_battle_in_wave_5) {
  auto c = open_console();
  enter_menu(*c);
  must(*c, "scene classical_scene");
  must(*c, "frames 2");
  must(*c, "click battle_hud/four_speed_plane/cancel");  // no coupon spent: the question goes away
  must(*c, "set game_manager glod_coin 2000");
  must(*c, "set game_manager max_man_num 12");
  const std::string entries = "battle_hud/summon_soldier_plane/soldiers_transform/";
  for (int entry : {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 5, 7}) must(*c, "click " + entries + std::to_string(entry));
  must(*c, "click battle_hud/summon_soldier_plane_open_button");  // the panel slides out of the way
  must(*c, "set game_manager wave 4");
  must(*c, "click battle_hud/wave_button");
  must(*c, "steps 260");
  const json m = behaviour_of(must(*c, "dump game_manager"), "game_manager");
  EXPECT_EQ(m.value("wave", 0), 5);
  EXPECT_TRUE(m.value("is_start_wave", false));
  EXPECT_EQ(m.value("now_man_num", 0), 12);
  EXPECT_GE(m.value("players", json::array()).size(), 10u) << "the base and the soldiers";
  EXPECT_GE(m.value("enemys", json::array()).size(), 8u) << "the wave still fighting";
  screen_image shot = shoot(*c, "battle_wave_5.png");
  const canvas_rect field{0, 0, 1920, 800};
  auto bar_green = [](const rgb& p) { return p.g > 180 && p.r < 130 && p.b < 130; };
  EXPECT_GT(shot.count(field, bar_green), 600) << "health bars";
  auto blue = [](const rgb& p) { return p.b > p.r + 50 && p.b > p.g + 20; };
  auto red = [](const rgb& p) { return p.r > p.g + 60 && p.r > p.b + 60; };
  EXPECT_GT(shot.count(field, blue), 2500) << "the soldiers' colour";
  EXPECT_GT(shot.count(field, red), 2500) << "the attackers' colour";
  EXPECT_GT(shot.count({-760, 495, 220, 60}, light_text), 150) << "the gold";
  EXPECT_GT(shot.count({0, 470, 600, 120}, light_text), 300) << "the wave and its time";
}

// ---- the settings tab, the free draw's countdown and the boss warning ----

// The settings tab in both languages: the options on the left, the keyboard controls on the right;
// in English also the free draw with its countdown after a draw.
TEST_F(screenshot_test, settings_tab_in_chinese_and_english) {
  const canvas_rect options{-330, -10, 900, 600}, keys{640, -10, 300, 480}, key_labels{300, -10, 330, 480};
  screen_image zh, en;
  {
    auto c = open_console();
    enter_menu(*c);
    must(*c, "click Canvas/main_menu/tabs/settings_tab");
    zh = shoot(*c, "settings_zh.png");
  }
  change_save([](player_data& p) { p.language = 1; });
  {
    auto c = open_console();
    enter_menu(*c);
    must(*c, "click Canvas/main_menu/tabs/settings_tab");
    en = shoot(*c, "settings_en.png");
    expect_no_cjk_drawn(*c, "settings tab");
    must(*c, "click Canvas/main_menu/tabs/draw_tab");
    must(*c, "click Canvas/draw_panel/timespace_draw_button");
    must(*c, "frames 2");
    screen_image draw = shoot(*c, "free_draw_countdown_en.png");
    EXPECT_GT(draw.count({-300, -218, 400, 50}, light_text), 150) << "the countdown on the free button";
    expect_no_cjk_drawn(*c, "free draw");
  }
  for (const screen_image* img : {&zh, &en}) {
    EXPECT_GT(img->count(menu_panel_title, light_text), 200) << "the panel's title";
    EXPECT_GT(img->count(options, light_text), 3000) << "the labels and switches";
    EXPECT_GT(img->count(keys, light_text), 800) << "the keys of the eight controls";
  }
  EXPECT_GT(zh.differing(en, key_labels), 800) << "the control names in the two languages";
  EXPECT_LT(zh.differing(en, {640, 108, 300, 200}), 120) << "the keys W, S, A, D read the same";
}

// Three seconds before the first boss the banner shows under the timer; once the boss is there, out
// of sight, the marker at the screen's edge points at it.
TEST_F(screenshot_test, boss_banner_and_arrow) {
  const canvas_rect banner{0, 310, 1000, 120};
  auto dark_red = [](const rgb& p) { return p.r > 80 && p.r > p.g * 3 && p.r > p.b * 3; };
  auto yellow = [](const rgb& p) { return p.r > 200 && p.g > 180 && p.b < 140; };
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    change_save([language](player_data& p) { p.language = language; });
    auto c = open_console();
    enter_menu(*c);
    const std::string player = start_run(*c);
    ASSERT_FALSE(player.empty());
    must(*c, "set survivor_mode_manager game_time 236");
    play_until(*c, 1.1);
    const json warning = behaviour_of(must(*c, "dump Canvas/boss_warning"), "boss_warning");
    ASSERT_EQ(warning.value("warned_second", 0), 240);
    screen_image shot = shoot(*c, language == 0 ? "boss_banner_zh.png" : "boss_banner_en.png");
    EXPECT_GT(shot.count(banner, dark_red), shot.area(banner) / 3) << "the banner";
    EXPECT_GT(shot.count(banner, yellow), 400) << "its words";
    if (language == 1) expect_no_cjk_drawn(*c, "boss banner");
    if (language == 1) continue;
    play_until(*c, 4.3);
    ASSERT_TRUE(must(*c, "dump Canvas/boss_arrow").value("active", false)) << "the boss came out of sight";
    screen_image arrow = shoot(*c, "boss_arrow.png");
    EXPECT_LT(arrow.count(banner, dark_red), arrow.area(banner) / 20) << "the banner is gone";
  }
}

// The skill slots of hero 1 at level 6 down the right edge: the second one used 10 s ago (its
// bar still mostly full), the first one's panel and description open. Then hero 2's copy on the
// field, followed by the camera.
TEST_F(screenshot_test, defense_battle_hero_skills) {
  change_save([](player_data& p) {
    p.now_select_hero = 1;
    p.hero_level[1] = 6;
    p.hero_level[2] = 1;
  });
  auto c = open_console();
  enter_menu(*c);
  must(*c, "scene classical_scene");
  must(*c, "frames 2");
  const std::string slots = "battle_hud/skill_buttons/";
  must(*c, "click " + slots + "skill_slot_1");
  must(*c, "click " + slots + "skill_slot_1/skill_plane/skill_name");
  must(*c, "steps 500");
  must(*c, "click " + slots + "skill_slot_0");
  must(*c, "click " + slots + "skill_slot_0/skill_plane/info_button");
  const json slot1 = behaviour_of(must(*c, "dump " + slots + "skill_slot_1"), "skill_button");
  EXPECT_NEAR(slot1["this_skill"].value("now_cd", 0.0), 10.0, 0.1) << "the clicks run a frame each";
  screen_image shot = shoot(*c, "battle_hero_skills.png");
  auto bar_blue = [](const rgb& p) { return p.b > 200 && p.g > 150 && p.r < 170; };
  const canvas_rect used_bar{870, -351, 124, 12}, ready_bar{870, -516, 124, 12};
  EXPECT_GT(shot.count(used_bar, bar_blue), 250) << "35 of 45 s of cool-down left";
  EXPECT_LT(shot.count(ready_bar, bar_blue), 10) << "a ready skill's bar is empty";
  EXPECT_GT(shot.count({600, -440, 390, 120}, light_text), 150) << "the skill's name on its use button";
  EXPECT_GT(shot.count({540, -275, 510, 190}, light_text), 300) << "the description";
  EXPECT_FALSE(must(*c, "dump " + slots + "skill_slot_1/skill_plane").value("active", true))
      << "the used slot's panel closed when the other opened";

  c.reset();
  change_save([](player_data& p) { p.now_select_hero = 2; });
  c = open_console();
  enter_menu(*c);
  must(*c, "scene classical_scene");
  must(*c, "frames 2");
  must(*c, "click " + slots + "skill_slot_0");
  must(*c, "click " + slots + "skill_slot_0/skill_plane/skill_name");
  must(*c, "move 1 1");
  must(*c, "steps 100");
  const auto copies = must(*c, "find hero").value("paths", std::vector<std::string>{});
  ASSERT_EQ(copies.size(), 1u);
  const std::vector<float> at = position_of(*c, copies[0]);
  EXPECT_GT(at[0], 2.0f) << "the copy walked";
  const std::vector<float> cam = position_of(*c, "\"Main Camera\"");
  EXPECT_NEAR(cam[0], at[0], 1.0f) << "the camera follows the copy";
  EXPECT_NEAR(cam[1], at[1], 1.0f);
  shoot(*c, "battle_hero_copy.png");
}

// Hero 2 at level 6 in the defense battle: the barracks bought for 100 on the spot north-east of the
// base (its panel now offers only demolish), the spot north-west raised with the offer, and the first
// free fighter beside the base.
TEST_F(screenshot_test, defense_battle_build_spots) {
  change_save([](player_data& p) {
    p.now_select_hero = 2;
    p.hero_level[2] = 6;
  });
  auto c = open_console();
  enter_menu(*c);
  must(*c, "scene classical_scene");
  must(*c, "frames 2");
  must(*c, "set game_manager glod_coin 500");
  must(*c, "click battle_hud/summon_soldier_plane_open_button");  // the soldier panel slides away
  must(*c, "set building_space_1 flags.up true");
  must(*c, "frames 15");
  must(*c, "click building_space_1/select_plane/select_button_0");
  EXPECT_EQ(behaviour_of(must(*c, "dump game_manager"), "game_manager").value("glod_coin", 0), 400);
  EXPECT_EQ(behaviour_of(must(*c, "dump building_space_1"), "buildings_space").value("now_able_id", -1), 0);
  must(*c, "set building_space_0 flags.up true");
  must(*c, "frames 20");
  const json texts = must(*c, "texts")["texts"];
  std::vector<std::string> labels;
  for (const json& t : texts)
    if (t.value("path", "").rfind("building_space_", 0) == 0) labels.push_back(t.value("text", ""));
  // The offer with its price; the built spot offers only demolish. Buttons with nothing to offer are
  // not shown.
  EXPECT_EQ(labels, (std::vector<std::string>{"兵营\n<color=#ffd24d>100</color>", "拆除"}));
  screen_image shot = shoot(*c, "battle_build_spots.png");
  // 40 canvas pixels a world unit; a panel's button 0 (drawn 2.1 by 1.4 units) is the top left one of two by
  // two, 2.75 units over its spot at (-5, 4) or (5, 4).
  const canvas_rect offer{-243, 295, 84, 56}, demolish{157, 295, 84, 56};
  EXPECT_GT(shot.count(offer, light_text), 30) << "the offer's name and price";
  EXPECT_GT(shot.count(demolish, light_text), 25) << "demolish";
  EXPECT_LT(shot.count({-157, 295, 80, 44}, light_text), 5) << "no button where nothing is offered";
}

// The special weapons in flight, a little closer in (the camera shows 24 units top to bottom, 45
// canvas pixels a unit): focused beams, chain lightning and a howitzer's shell with its shadow. Soldiers
// of those kinds are bought through the panel's entries, made to sell them; the wave's attackers
// are given health enough to last while the pictures are taken.
TEST_F(screenshot_test, defense_battle_beam_chain_and_shell) {
  auto c = open_console();
  enter_menu(*c);
  must(*c, "scene classical_scene");
  must(*c, "frames 2");
  must(*c, "set game_manager glod_coin 3000");
  must(*c, "set game_manager max_man_num 12");
  const std::string entries = "battle_hud/summon_soldier_plane/soldiers_transform/";
  const int sold[][2] = {{15, 26}, {14, 23}, {10, 11}, {15, 5}};  // soldier, weapon
  for (int i = 0; i < 4; ++i) {
    must(*c, "set " + entries + std::to_string(i) + " this_info.y " + std::to_string(sold[i][0]));
    must(*c, "set " + entries + std::to_string(i) + " this_info.x " + std::to_string(sold[i][1]));
  }
  for (int entry : {0, 1, 2, 3, 1, 2, 0, 2}) must(*c, "click " + entries + std::to_string(entry));
  must(*c, "click battle_hud/summon_soldier_plane_open_button");
  must(*c, "set game_manager wave 2");
  must(*c, "click battle_hud/wave_button");
  must(*c, "steps 150");
  for (const std::string& e : must(*c, "find enemy").value("paths", std::vector<std::string>{})) {
    must(*c, "set " + e + " max_hp 100000");
    must(*c, "set " + e + " hp 100000");
  }
  must(*c, "steps 900");  // the attackers close in on the soldiers round the base
  must(*c, "set \"Main Camera\" orthographic_size 12");
  auto to_canvas = [](const std::vector<float>& p) { return std::pair<float, float>{p[0] * 45, p[1] * 45}; };

  // A beam on its target: the line and the flash where it ends.
  auto beam_ends = [&]() -> std::vector<float> {
    for (const std::string& g : must(*c, "find ray_gun").value("paths", std::vector<std::string>{})) {
      const json beam = must(*c, "dump " + g + "/beam/end_flash");
      if (beam.value("active", false)) return beam.value("position", std::vector<float>{});
    }
    return {};
  };
  std::vector<float> end;
  for (int i = 0; i < 100 && end.empty(); ++i) {
    must(*c, "frames 1");
    end = beam_ends();
  }
  ASSERT_EQ(end.size(), 3u) << "a beam hit something";
  screen_image beam = shoot(*c, "battle_beam.png");
  auto beam_colour = [](const rgb& p) {
    return (p.b > 200 && p.g > 180 && p.r < 150) || (p.r > 200 && p.g < 110 && p.b < 110);
  };
  EXPECT_GT(beam.count({0, 0, 1920, 1080}, beam_colour), 800) << "the beams (cyan focused, red laser)";
  const auto [ex, ey] = to_canvas(end);
  auto bright = [](const rgb& p) { return p.brightness() > 190; };
  EXPECT_GT(beam.count({ex, ey, 50, 50}, bright), 40) << "the flash where a beam ends";

  // Chain lightning: its pale links between the mages and the attackers.
  bool linked = false;
  for (int i = 0; i < 100 && !linked; ++i) {
    must(*c, "frames 1");
    for (const std::string& l : must(*c, "find thunder_script").value("paths", std::vector<std::string>{}))
      linked = linked || must(*c, "dump " + l).value("active", false);
  }
  ASSERT_TRUE(linked);
  screen_image chain = shoot(*c, "battle_chain.png");
  auto pale_blue = [](const rgb& p) { return p.b > 230 && p.g > 200 && p.r > 160 && p.r < 230; };
  EXPECT_GT(chain.count({0, 0, 1920, 1080}, pale_blue), 150) << "the lightning links";

  // A shell near the top of its arc, its shadow on the ground line below it.
  std::vector<float> shell, shadow;
  for (int i = 0; i < 200 && shell.empty(); ++i) {
    must(*c, "frames 1");
    for (const std::string& h : must(*c, "find howitzer").value("paths", std::vector<std::string>{})) {
      const json d = must(*c, "dump " + h);
      const json s = behaviour_of(d, "howitzer");
      const float t = s.value("accumulateTime", 0.0f), total = s.value("totalTime", 1.0f);
      if (s.value("couldFly", false) && t > 0.4f * total && t < 0.6f * total) {
        shell = d.value("position", std::vector<float>{});
        shadow = must(*c, "dump " + h + "/shadow").value("position", std::vector<float>{});
        break;
      }
    }
  }
  ASSERT_EQ(shell.size(), 3u) << "a shell in flight";
  ASSERT_EQ(shadow.size(), 3u);
  EXPECT_GT(shell[1] - shadow[1], 1.0f) << "the shell flies high above its shadow";
  screen_image flight = shoot(*c, "battle_shell.png");
  const auto [sx, sy] = to_canvas(shell);
  const auto [hx, hy] = to_canvas(shadow);
  auto ground = [](const rgb& p) {
    return std::abs(p.r - 61) < 12 && std::abs(p.g - 77) < 12 && std::abs(p.b - 56) < 12;
  };
  EXPECT_GT(flight.count({sx, sy, 40, 40}, [&](const rgb& p) { return !ground(p); }), 200) << "the shell";
  EXPECT_GT(flight.count({hx, hy, 30, 14}, [](const rgb& p) { return p.brightness() < 45; }), 60) << "its shadow";
}

// Wave 10 of hero 2's battle at level 6: the colossus of the tenth wave has fallen, the choice of
// its rare talents is open with a card tapped, and two barracks stand north of the base with their
// fighters out. The copy was called at the wave's start and walked off to the east (the camera
// followed it, so the base shows left of the cards) where it fell; its skill cools down at the
// right edge, its bar showing the part of the cool-down that is left.
TEST_F(screenshot_test, defense_battle_wave_10_with_talents_barracks_and_copy) {
  change_save([](player_data& p) {
    p.now_select_hero = 2;
    p.hero_level[2] = 6;
    p.four_speed_paper = 0;  // no coupon question over the field
  });
  auto c = open_console();
  enter_menu(*c);
  must(*c, "scene classical_scene");
  must(*c, "frames 2");
  must(*c, "set game_manager glod_coin 1000");
  must(*c, "set game_manager max_man_num 4");
  const std::string entries = "battle_hud/summon_soldier_plane/soldiers_transform/";
  for (int entry : {3, 3, 2, 4})
    must(*c, "click " + entries + std::to_string(entry));  // two riflemen, arm cannon, crossbow
  for (int spot : {0, 1}) {
    const std::string s = "building_space_" + std::to_string(spot);
    must(*c, "set " + s + " flags.up true");
    must(*c, "frames 15");
    must(*c, "click " + s + "/select_plane/select_button_0");
    EXPECT_EQ(behaviour_of(must(*c, "dump " + s), "buildings_space").value("now_able_id", -1), 0) << s;
  }
  must(*c, "click battle_hud/summon_soldier_plane_open_button");  // the soldier panel slides away
  must(*c, "set game_manager wave 9");
  must(*c, "click battle_hud/wave_button");
  must(*c, "steps 100");
  const std::string slot = "battle_hud/skill_buttons/skill_slot_0";
  must(*c, "click " + slot);
  must(*c, "click " + slot + "/skill_plane/skill_name");
  must(*c, "move 1 -0.35");
  must(*c, "steps 140");
  must(*c, "move 0 0");
  const auto copies = must(*c, "find hero").value("paths", std::vector<std::string>{});
  ASSERT_EQ(copies.size(), 1u);
  const std::vector<float> fell_at = position_of(*c, copies[0]);
  EXPECT_GT(fell_at[0], 8.0f) << "the copy walked off to the east";
  must(*c, "set " + copies[0] + " hp 0");  // it falls where it stands; the camera stays there
  const auto bosses = must(*c, "find enemy").value("paths", std::vector<std::string>{});
  ASSERT_EQ(bosses.size(), 1u) << "the tenth wave is its colossus alone";
  must(*c, "steps 100");
  must(*c, "set " + bosses[0] + " hp 200");  // the soldiers finish it in time for the picture
  for (int i = 0; i < 40 && behaviour_of(must(*c, "dump game_manager"), "game_manager").value("is_start_wave", true);
       ++i)
    must(*c, "steps 50");
  const json m = behaviour_of(must(*c, "dump game_manager"), "game_manager");
  ASSERT_FALSE(m.value("is_start_wave", true)) << "the colossus fell";
  EXPECT_EQ(m.value("wave", 0), 10);
  EXPECT_TRUE(must(*c, "find hero").value("paths", std::vector<std::string>{}).empty());
  const std::vector<float> cam = position_of(*c, "\"Main Camera\"");
  EXPECT_NEAR(cam[0], fell_at[0], 1.0f) << "the view stays where the copy fell";
  for (int spot : {0, 1}) must(*c, "set building_space_" + std::to_string(spot) + " flags.up false");
  const std::string plane = "battle_hud/soldier_deskill_plane";
  ASSERT_TRUE(must(*c, "dump " + plane).value("active", false)) << "the wave end opens the choice";
  must(*c, "click " + plane + "/soldier_deskill_button_transform/0");
  must(*c, "frames 20");  // the spots' panels settle down
  const json skill = behaviour_of(must(*c, "dump " + slot), "skill_button")["this_skill"];
  const float cd = skill.value("cd", 0.0f), now_cd = skill.value("now_cd", 0.0f);
  ASSERT_GT(cd, 0.0f);
  EXPECT_LT(now_cd, cd) << "the copy's skill still cools down";
  screen_image shot = shoot(*c, "battle_wave_10.png");

  // 40 canvas pixels a world unit, the view centred where the copy fell.
  auto on_canvas = [&](const std::vector<float>& p, float w, float h) {
    return canvas_rect{(p[0] - cam[0]) * 40, (p[1] - cam[1]) * 40, w, h};
  };
  auto blue = [](const rgb& p) { return p.b > p.r + 50 && p.b > p.g + 20; };
  EXPECT_GT(shot.count(on_canvas({0, 0}, 100, 100), blue), 1000) << "the base, clear of the cards";
  // The barracks' picture shows more of its light walls than the bare spot's crossed hammers.
  auto light = [](const rgb& p) { return p.brightness() > 200; };
  auto icon = [&](int spot) {
    return shot.count(on_canvas(position_of(*c, "building_space_" + std::to_string(spot)), 70, 70), light);
  };
  const int bare = icon(2);
  EXPECT_GT(bare, 100) << "the south-west spot shows";
  for (int spot : {0, 1}) EXPECT_GT(icon(spot), bare * 13 / 10) << "barracks on spot " << spot;
  // The choice on the right of the field: three cards in a row, the description under them.
  const canvas_rect cards{600, 230, 650, 120};
  EXPECT_GT(shot.count(cards, dark_text), 400) << "the three names";
  EXPECT_GT(shot.count({382, 230, 190, 100}, tapped_green), 6000) << "the card tapped";
  EXPECT_GT(shot.count({600, 45, 610, 200}, dark_text), 400) << "its description";
  EXPECT_GT(shot.count({0, 470, 600, 120}, light_text), 300) << "the wave and its rest";
  // The bar under the slot shows the part of the cool-down that is left.
  const canvas_rect bar{870, -516, 124, 12};
  auto bar_blue = [](const rgb& p) { return p.b > 200 && p.g > 150 && p.r < 170; };
  EXPECT_NEAR(static_cast<double>(shot.count(bar, bar_blue)) / shot.area(bar), 1 - now_cd / cd, 0.15);
}

// The talent choice at the end of a defense wave, in both languages: three cards with the talents'
// names in dark ink, the description of the card tapped on its light sheet, the title and the confirm.
TEST_F(screenshot_test, defense_talent_choice_in_chinese_and_english) {
  const std::string plane = "battle_hud/soldier_deskill_plane";
  const canvas_rect cards{600, 230, 650, 120}, info{600, 45, 610, 200}, title{600, 335, 620, 60},
      confirm{600, -120, 260, 80};
  screen_image shots[2];
  for (int language : {0, 1}) {
    change_save([&](player_data& p) { p.language = language; });
    auto c = open_console();
    enter_menu(*c);
    must(*c, "scene classical_scene");
    must(*c, "frames 2");
    must(*c, "set game_manager glod_coin 100");
    for (int i = 0; i < 2; ++i) must(*c, "click battle_hud/summon_soldier_plane/soldiers_transform/0");
    must(*c, "click battle_hud/wave_button");
    for (int i = 0; i < 40 && behaviour_of(must(*c, "dump game_manager"), "game_manager").value("is_start_wave", true);
         ++i)
      must(*c, "steps 250");
    ASSERT_FALSE(behaviour_of(must(*c, "dump game_manager"), "game_manager").value("is_start_wave", true));
    ASSERT_TRUE(must(*c, "dump " + plane).value("active", false)) << "the wave end opens the choice";
    must(*c, "click " + plane + "/soldier_deskill_button_transform/1");
    shots[language] = shoot(*c, language == 0 ? "battle_talents_zh.png" : "battle_talents_en.png");
    const screen_image& shot = shots[language];
    EXPECT_GT(shot.count(cards, dark_text), 400) << "the three names";
    EXPECT_GT(shot.count(info, dark_text), 600) << "the description of the card tapped";
    EXPECT_GT(shot.count(title, light_text), 150) << "the title";
    EXPECT_GT(shot.count(confirm, light_text), 100) << "the confirm's label";
    EXPECT_GT(shot.count({600, 230, 190, 100}, tapped_green), 6000) << "the card tapped stands out";
    EXPECT_EQ(shot.count({382, 230, 190, 100}, tapped_green) + shot.count({818, 230, 190, 100}, tapped_green), 0)
        << "the others do not";
    // The panel's words are the language's own.
    int drawn = 0;
    for (const json& t : c->send("texts").value("texts", json::array())) {
      const std::string path = t.value("path", ""), text = t.value("text", "");
      if (path.rfind(plane, 0) != 0 || text.empty()) continue;
      ++drawn;
      bool cjk = false;
      for (char32_t ch : code_points(text)) cjk = cjk || is_cjk(ch);
      EXPECT_EQ(cjk, language == 0) << "'" << text << "' at " << path;
    }
    EXPECT_EQ(drawn, 6) << "title, three cards, description, confirm";
    must(*c, "click " + plane + "/sure_select_soldier_deskill_button");
    EXPECT_FALSE(must(*c, "dump " + plane).value("active", true));
  }
  EXPECT_GT(shots[0].differing(shots[1], cards), 500) << "other words on the cards";
}

// The battle's own pictures in both languages: the preview of wave 20 (the slime king and what it
// splits into) over the wave button, a build spot with the barracks and its price (the keyboard's
// focus on it), the pause overlay with the talents taken and the coins leaving pays, and damage
// numbers over the room's dummy. Every text drawn is in the language chosen.
TEST_F(screenshot_test, defense_overlays_in_chinese_and_english) {
  for (int language : {0, 1}) {
    const std::string l = language == 0 ? "zh" : "en";
    change_save([&](player_data& p) {
      p.language = language;
      p.now_select_hero = 2;
      p.hero_level[2] = 6;
    });
    auto c = open_console();
    enter_menu(*c);
    must(*c, "scene classical_scene");
    must(*c, "frames 2");
    must(*c, "click battle_hud/four_speed_plane/cancel");
    auto no_chinese = [&](const std::string& step) {
      for (const json& t : c->send("texts").value("texts", json::array())) {
        bool cjk = false;
        for (char32_t ch : code_points(t.value("text", ""))) cjk = cjk || is_cjk(ch);
        if (language == 1) EXPECT_FALSE(cjk) << step << ": '" << t.value("text", "") << "' at " << t.value("path", "");
      }
    };
    // The preview of the twentieth wave.
    must(*c, "set game_manager wave 19");
    must(*c, "frames 2");
    const json p = behaviour_of(must(*c, "dump battle_hud/wave_preview"), "wave_preview");
    EXPECT_EQ(p.value("wave", 0), 20);
    EXPECT_EQ(p.value("boss", -1), 9);
    EXPECT_EQ(p.value("kinds", std::vector<int>{}), (std::vector<int>{5, 6, 7, 8}));
    screen_image preview = shoot(*c, "battle_preview_" + l + ".png");
    EXPECT_GT(preview.count({0, -362, 800, 90}, light_text), 400) << "the preview's pictures and names";
    no_chinese("preview");
    // A build spot raised from the keyboard: Tab to the spot, Enter, Tab to its price.
    must(*c, "set game_manager glod_coin 500");
    std::string focus;
    for (int i = 0; i < 40 && focus != "building_space_0"; ++i) {
      must(*c, "key tab");
      const json f = must(*c, "focus");
      focus = f["focus"].is_string() ? f["focus"].get<std::string>() : "";
    }
    ASSERT_EQ(focus, "building_space_0");
    must(*c, "key return");
    must(*c, "frames 15");
    must(*c, "key tab");
    EXPECT_EQ(must(*c, "focus").value("focus", ""), "building_space_0/select_plane/select_button_0");
    screen_image spot = shoot(*c, "battle_build_spot_" + l + ".png");
    auto cyan = [](const rgb& x) { return x.r < 120 && x.g > 200 && x.b > 220; };
    EXPECT_GT(spot.count({-243, 295, 110, 80}, cyan), 60) << "the focus outline round the offer";
    no_chinese("spot");
    // Two talents taken at two wave ends, then the pause overlay.
    for (int i = 0; i < 2; ++i) {
      must(*c, "set game_manager is_start_wave true");
      must(*c, "set game_manager wave_end_check true");
      must(*c, "steps 60");
      must(*c, "click battle_hud/soldier_deskill_plane/soldier_deskill_button_transform/" + std::to_string(i));
      must(*c, "click battle_hud/soldier_deskill_plane/sure_select_soldier_deskill_button");
    }
    EXPECT_EQ(behaviour_of(must(*c, "dump game_manager"), "game_manager")
                  .value("player_select_soldier_deskill", std::vector<int>{})
                  .size(),
              2u);
    must(*c, "set game_manager glod_coin 1234");
    must(*c, "key escape");
    screen_image paused = shoot(*c, "battle_pause_" + l + ".png");
    EXPECT_GT(paused.count({0, 40, 1100, 230}, light_text), 200) << "the talents taken";
    EXPECT_GT(paused.count({0, -130, 1100, 60}, light_text), 300) << "the coins leaving pays";
    EXPECT_LT(paused.mean_brightness({-760, -300, 200, 200}), 60) << "the field dimmed";
    no_chinese("pause");
    // Damage numbers: six soldiers hold the base against the third wave; the numbers float over the
    // attackers they hit.
    must(*c, "key escape");
    must(*c, "set game_manager max_man_num 6");
    must(*c, "set game_manager glod_coin 2000");
    for (int i = 0; i < 6; ++i)
      must(*c, "click battle_hud/summon_soldier_plane/soldiers_transform/" + std::to_string(i));
    must(*c, "click battle_hud/summon_soldier_plane_open_button");  // the panel slides away
    must(*c, "set game_manager wave 2");
    must(*c, "click battle_hud/wave_button");
    int shown_numbers = 0;
    for (int i = 0; i < 30 && shown_numbers < 4; ++i) {
      must(*c, "steps 25");
      shown_numbers = 0;
      for (const std::string& n : must(*c, "find battle_pain_num").value("paths", std::vector<std::string>{}))
        if (must(*c, "dump " + n).value("active", false)) ++shown_numbers;
    }
    EXPECT_GE(shown_numbers, 4) << "numbers over several attackers";
    screen_image numbers = shoot(*c, "battle_numbers_" + l + ".png");
    auto red_or_white = [](const rgb& x) { return (x.r > 220 && x.g < 80 && x.b < 80) || x.brightness() > 230; };
    EXPECT_GT(numbers.count({0, 0, 1920, 1080}, red_or_white), 200) << "the numbers";
    no_chinese("numbers");
  }
}

// The battle's questions: the four-speed coupon asked at the start (a fresh save holds two), then,
// with the coupon spent, four-fold speed chosen and the game paused, the retreat offer after wave 20.
TEST_F(screenshot_test, defense_battle_coupon_question_and_retreat_offer) {
  auto c = open_console();
  enter_menu(*c);
  must(*c, "scene classical_scene");
  must(*c, "frames 2");
  const canvas_rect panel{-690, 245, 500, 290};
  const canvas_rect question{-690, 295, 460, 160};
  const canvas_rect speed_label{650, 450, 130, 70};
  screen_image asked = shoot(*c, "battle_coupon_question.png");
  EXPECT_GT(asked.count(question, light_text), 1500) << "the question";
  EXPECT_LT(asked.mean_brightness(panel), 70) << "the dark panel over the field";
  EXPECT_GT(asked.count(speed_label, light_text), 60) << "x1";
  must(*c, "click battle_hud/four_speed_plane/confirm");
  must(*c, "click battle_hud/game_speed_button");
  must(*c, "click battle_hud/game_speed_button");
  must(*c, "set game_manager glod_coin 1234");
  must(*c, "set game_manager wave 20");
  must(*c, "set game_manager is_start_wave true");
  must(*c, "set game_manager wave_end_check true");
  must(*c, "steps 60");
  json m = behaviour_of(must(*c, "dump game_manager"), "game_manager");
  EXPECT_EQ(m.value("game_speed", 0.0), 4.0);
  EXPECT_EQ(m.value("fall_back_glod_coin", 0), 123);
  screen_image offer = shoot(*c, "battle_retreat_offer.png");
  EXPECT_GT(offer.count(question, light_text), 1000) << "the offer";
  EXPECT_GT(offer.differing(asked, question), 500) << "another text than the question";
  EXPECT_GT(offer.differing(asked, speed_label), 30) << "x4 instead of x1";
  // Paused, the overlay dims the field and the button shows the play picture.
  must(*c, "click battle_hud/stop_button");
  m = behaviour_of(must(*c, "dump game_manager"), "game_manager");
  EXPECT_TRUE(m.value("is_stop_time", false));
  screen_image paused = peek(*c);
  EXPECT_LT(paused.mean_brightness(question), offer.mean_brightness(question)) << "the overlay dims the offer";
  EXPECT_GT(paused.differing(offer, {520, 450, 50, 50}), 30) << "the pause button shows the play picture";
}

// The damage-test room: six soldiers bought with the room's gold shoot the dummy; its report of
// total damage and damage per second stands under the gold.
TEST_F(screenshot_test, damage_test_room_reports_the_dummys_damage) {
  auto c = open_console();
  enter_menu(*c);
  must(*c, "scene pain_room");
  must(*c, "frames 2");
  must(*c, "set game_manager max_man_num 6");
  const std::string entries = "battle_hud/summon_soldier_plane/soldiers_transform/";
  for (int entry : {0, 1, 2, 3, 4, 5}) must(*c, "click " + entries + std::to_string(entry));
  must(*c, "click battle_hud/summon_soldier_plane_open_button");
  must(*c, "steps 200");
  const json d = behaviour_of(must(*c, "dump pain_model"), "pain_model");
  EXPECT_GT(d.value("all_pain", 0.0), 0.0);
  EXPECT_GT(d.value("dps", 0.0), 0.0);
  const json m = behaviour_of(must(*c, "dump game_manager"), "game_manager");
  EXPECT_EQ(m.value("now_man_num", 0), 6);
  screen_image shot = shoot(*c, "pain_room.png");
  auto report_yellow = [](const rgb& p) { return p.r > 200 && p.g > 180 && p.b > 90 && p.b < 200; };
  EXPECT_GT(shot.count({-560, 395, 620, 110}, report_yellow), 400) << "the report";
  auto blue = [](const rgb& p) { return p.b > p.r + 50 && p.b > p.g + 20; };
  EXPECT_GT(shot.count({0, 0, 1920, 800}, blue), 1000) << "the soldiers";
  EXPECT_GT(shot.count({0, 160, 120, 120}, [](const rgb& p) { return p.brightness() > 170; }), 300) << "the dummy";
}

}  // namespace
#endif
