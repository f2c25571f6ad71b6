// Screens as the window draws them (the survival HUD, the menu's focus), read back from the offscreen picture (or a
// real window: RINGFALL_TEST_WINDOW). RINGFALL_TEST_KEEP_SHOTS keeps the pictures in the temporary folder. Needs the
// SDL frontend.
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <string>

#include "../common/png_image.hpp"
#include "../common/window_game.hpp"
#include "platform/camera.hpp"
#include "platform/line_renderer.hpp"
#include "platform/rect_transform.hpp"
#include "platform/sprite_renderer.hpp"
#include "session/local_manager.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_enemy_object_pool.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor_ui/survivor_run_details.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

using namespace platform;

namespace {
class screen_look_test : public window_game_test {
 protected:
  // Into a run through the menus, as a pointer would click them.
  void start_run() {
    ASSERT_TRUE(frames_until([&] { return shown("Canvas/survivor_panel/start_button"); }, 600));
    frames(2);  // the menu wires its buttons when it starts
    click("Canvas/survivor_panel/start_button");
    ASSERT_TRUE(frames_until([&] { return shown("Canvas/select_character/start_button"); }, 30));
    frames(2);
    click("Canvas/select_character/start_button");
    ASSERT_TRUE(frames_until([&] { return survivor_player::instance != nullptr; }, 30));
    frames(10);
  }
  void click(const std::string& path) {
    game_object* o = world->find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(world->ui().simulate_click(*o)) << path;
    frames(1);
  }
  // The picture the window shows now.
  png_image picture(const std::string& name) {
    front.render(*world);
    const std::string path = (test_files::per_test_folder("rf_look_") += "_" + name + ".png").string();
    std::string error;
    EXPECT_TRUE(front.save_png(path, error)) << error;
    png_image p;
    EXPECT_TRUE(p.load(path)) << path;
    if (!std::getenv("RINGFALL_TEST_KEEP_SHOTS")) std::filesystem::remove(path);
    return p;
  }
  rect screen_rect_of(const std::string& path) {
    game_object* o = world->find(path);
    return o ? o->get_component<rect_transform>()->screen_rect() : rect{};
  }
  // A world point drawn at a canvas point.
  vec3 world_at(vec2 canvas_point) {
    camera* cam = world->main_camera();
    return cam ? cam->screen_to_world(canvas_point) : vec3{};
  }
};

// White text, or the health bar's red fill.
bool hud_colour(uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF || (p & 0xFFFFFF) == 0xBF3333; }

// Output pixels of two pictures that differ clearly, inside `area` but outside `keep_out` (canvas rects).
int changed_outside(const png_image& a, const png_image& b, const sdl::letterbox& lb, const rect& area,
                    const rect& keep_out) {
  int n = 0;
  const vec2 k0 = lb.to_output({keep_out.x, keep_out.y + keep_out.h}),
             k1 = lb.to_output({keep_out.x + keep_out.w, keep_out.y});
  const vec2 a0 = lb.to_output({area.x, area.y + area.h}), a1 = lb.to_output({area.x + area.w, area.y});
  for (int y = std::max(0, static_cast<int>(a0.y)); y < std::min(a.h, static_cast<int>(a1.y)); ++y)
    for (int x = std::max(0, static_cast<int>(a0.x)); x < std::min(a.w, static_cast<int>(a1.x)); ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      if (fx >= k0.x - 1 && fx <= k1.x + 1 && fy >= k0.y - 1 && fy <= k1.y + 1) continue;
      if (std::abs(png_image::brightness(a.at(x, y)) - png_image::brightness(b.at(x, y))) > 60) ++n;
    }
  return n;
}
}  // namespace

// Monsters, shots and scenery pass under the HUD: a monster standing on the clock, the level, the
// health or experience bar or the magazine count leaves their pixels as they were (their plates
// keep the world from showing between the letters).
TEST_F(screen_look_test, the_hud_is_drawn_above_the_world) {
  start_run();
  survivor_mode_manager* m = world->find_object_of_type<survivor_mode_manager>();
  ASSERT_NE(m, nullptr);
  m->enemy_max_num = 0;  // no batches: only the monster put there
  // The experience bar starts empty: nothing of it is opaque yet, but its box must hide the world too.
  for (const char* path :
       {"Canvas/timer_ui", "Canvas/level_text", "Canvas/hp_slider", "Canvas/exp_slider", "Canvas/bullet_num_text"}) {
    SCOPED_TRACE(path);
    const bool has_opaque = std::string(path) != "Canvas/exp_slider";
    const rect r = screen_rect_of(path);
    ASSERT_GT(r.w, 0);
    game_object& monster = survivor_mode_enemy_object_pool::instance->creat_enemy(2, world_at({0, -2000}));
    monster.get_component<survivor_enemy>()->can_move = false;
    monster.set_local_scale({4, 4, 1});
    const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
    const png_image before = picture(name + "_before");
    monster.set_position(world_at(r.center()));
    const png_image over = picture(name + "_over");
    // The HUD's own opaque pixels: its white text and the health bar's red.
    int hud_pixels = 0, changed = 0;
    const sdl::letterbox lb = front.view();
    const vec2 a = lb.to_output({r.x, r.y + r.h}), b = lb.to_output({r.x + r.w, r.y});
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
        if (hud_colour(before.at(x, y))) {
          ++hud_pixels;
          if (before.at(x, y) != over.at(x, y)) ++changed;
        }
    if (has_opaque) { EXPECT_GT(hud_pixels, 20); }
    EXPECT_EQ(changed, 0) << "pixels of the HUD's text or bar the monster covered";
    EXPECT_EQ(changed_outside(before, over, lb, r, {}), 0) << "the monster shows through the HUD's box";
    monster.set_position(world_at({0, -2000}));
  }
}

// A whole fight (every talent: drones, spiders, bursts, burning), looked at every quarter second:
// wherever the HUD draws opaque white (its texts), the picture with the world is the picture of
// the HUD alone.
TEST_F(screen_look_test, nothing_of_a_fight_is_drawn_over_the_hud) {
  start_run();
  survivor_ui_manager* hud = world->find_object_of_type<survivor_ui_manager>();
  ASSERT_NE(hud, nullptr);
  for (int32_t id = 0; id <= 48; ++id) hud->use_deskill(id);
  survivor_player* p = survivor_player::instance;
  p->level = 1000;
  p->this_zengyi.hp_value = 1e6f;
  p->hp = p->final_max_hp();
  hud->auto_attack_toggle();
  pad->right_trigger(true);
  int checked = 0, covered = 0;
  for (int k = 0; k < 40; ++k) {
    frames(15);
    const png_image normal = picture("normal");
    std::vector<std::pair<platform::component*, bool>> hidden;
    for (auto* s : world->find_objects_of_type<sprite_renderer>())
      hidden.push_back({s, s->enabled()}), s->set_enabled(false);
    for (auto* l : world->find_objects_of_type<line_renderer>())
      hidden.push_back({l, l->enabled()}), l->set_enabled(false);
    const png_image alone = picture("alone");
    for (auto& [c, on] : hidden) c->set_enabled(on);
    for (size_t i = 0; i < alone.px.size(); ++i)
      if ((alone.px[i] & 0xFFFFFF) == 0xFFFFFF) {
        ++checked;
        if (normal.px[i] != alone.px[i]) ++covered;
      }
  }
  EXPECT_GT(checked, 1000);
  EXPECT_EQ(covered, 0);
}

// Every talent held three times, in English (the longest names): the pause overlay's list and the
// details view's list stay inside their boxes, clear of the titles above them and the buttons below.
TEST_F(screen_look_test, long_talent_lists_stay_inside_their_boxes) {
  ASSERT_TRUE(frames_until([&] { return local_manager::instance != nullptr; }, 600));
  local_manager::instance->change_langage(local_manager::language::english);
  start_run();
  survivor_ui_manager* hud = world->find_object_of_type<survivor_ui_manager>();
  ASSERT_NE(hud, nullptr);
  hud->use_deskill(7);
  // The pause overlay: one talent, then all of them.
  hud->stop_toggle();
  frames(2);
  const png_image few = picture("pause_few");
  hud->stop_toggle();
  for (int k = 0; k < 3; ++k)
    for (int32_t id = 0; id <= 48; ++id) hud->use_deskill(id);
  hud->stop_toggle();
  frames(2);
  const png_image many = picture("pause_many");
  const rect box = screen_rect_of("Canvas/pause_plane/box");
  const rect list = screen_rect_of("Canvas/pause_plane/held_deskill_text");
  ASSERT_GT(box.w, 0);
  EXPECT_EQ(changed_outside(few, many, front.view(), box, list), 0) << "the pause list left its box";
  // The details view of the run's end.
  hud->stop_toggle();
  survivor_player::instance->d_37_timer = -100;  // no second life
  survivor_player::instance->hp = -1;
  ASSERT_TRUE(frames_until([&] { return shown("Canvas/reward_plane"); }, 10));
  auto* details = hud->owner().get_component<survivor_run_details>();
  details->open_details();
  frames(2);
  const png_image all = picture("details_many");
  details->close_details();
  // The same view with one talent held.
  auto& held = survivor_player::instance->player_deskill;
  held.assign(1, 7);
  details->open_details();
  frames(2);
  const png_image one = picture("details_few");
  const rect dbox = screen_rect_of("Canvas/details_plane/box");
  const rect dlist = screen_rect_of("Canvas/details_plane/talents_text");
  ASSERT_GT(dbox.w, 0);
  EXPECT_EQ(changed_outside(one, all, front.view(), dbox, dlist), 0) << "the details list left its box";
}

// The focus has a look of its own: on the chosen map, whose frame is gold, the focus frame around it
// is cyan, and the gold frame stays as it was.
TEST_F(screen_look_test, the_focus_looks_unlike_the_chosen_maps_frame) {
  ASSERT_TRUE(frames_until([&] { return shown("Canvas/survivor_panel/maps/map_0"); }, 600));
  frames(2);
  click("Canvas/survivor_panel/maps/map_0");  // chosen: its gold frame shows
  world->ui().set_focus(nullptr);
  frames(1);
  const png_image plain = picture("map_chosen");
  world->ui().set_focus(world->find("Canvas/survivor_panel/maps/map_0"));
  frames(1);
  const png_image focused = picture("map_chosen_and_focused");
  const rect r = screen_rect_of("Canvas/survivor_panel/maps/map_0");
  ASSERT_GT(r.w, 0);
  const sdl::letterbox lb = front.view();
  const rect ring{r.x - 9, r.y + r.h + 3, r.w + 18, 6};  // the band just above the button
  EXPECT_GT(focused.count_near(ring, lb, 77, 235, 255, 30), 100) << "a cyan focus frame";
  EXPECT_EQ(plain.count_near(ring, lb, 77, 235, 255, 30), 0) << "no cyan without the focus";
  const int gold_inside = plain.count_near(r, lb, 245, 204, 82, 40);
  EXPECT_GT(gold_inside, 100) << "the chosen map's frame";
  EXPECT_EQ(focused.count_near(r, lb, 245, 204, 82, 40), gold_inside) << "the focus leaves the frame as it was";
}
#endif
