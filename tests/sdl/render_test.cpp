// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/png_image.hpp"
#include "demo_scene.hpp"
#include "platform/log.hpp"
#include "sdl_fixture.hpp"

using namespace platform;
using platform::sdl::sdl_frontend;

namespace {
// Warnings logged while it lives.
struct warning_log {
  std::vector<std::string> lines;
  int token;
  // The callback holds this object's address, so the log must stay in place while it is
  // subscribed; the destructor ends the subscription with the token.
  warning_log() {
    token = log::subscribe([this](const log_message& m) {
      if (m.type == log_type::warning) lines.push_back(m.text);
    });
  }
  ~warning_log() { log::unsubscribe(token); }
  // Counts lines, not occurrences: a warning that contains the text twice adds one.
  int count(const std::string& part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

// The object must have a rect_transform, since the pointer is used unchecked.
rect rect_of(game_object* o) { return o->get_component<rect_transform>()->screen_rect(); }

// The screen rectangle of a sprite: its world box through the camera.
rect sprite_rect(const demo_scene& d, game_object* o) {
  auto* s = o->get_component<sprite_renderer>();
  vec2 c = d.cam->world_to_screen(o->position());
  // Canvas units per world unit. The orthographic size is half the visible height, so at size 5
  // the view is 10 units high and one unit covers a tenth of the canvas height.
  float ppu = canvas_height / (2 * d.cam->orthographic_size);
  return {c.x - s->size.x * ppu / 2, c.y - s->size.y * ppu / 2, s->size.x * ppu, s->size.y * ppu};
}

// Tests open the frontend, build the demo, run frames and then call save, which writes the picture
// to disk and loads it into shot. Each save replaces the pixels of the one before, so figures
// needed for a comparison must be measured first.
class render_test : public sdl_fixture {
 protected:
  demo_scene demo;
  png_image shot;
  std::string save(const std::string& name) {
    std::string path = (temp_dir() / name).string(), error;
    EXPECT_TRUE(front.save_png(path, error)) << error;
    EXPECT_TRUE(shot.load(path));
    return path;
  }
};
}  // namespace

TEST_F(render_test, demo_scene_shows_icons_text_and_widgets) {
  open({});
  demo.build(world, 1.0f);
  frames(3);
  std::string path = save("demo_lit.png");
  ASSERT_EQ(shot.w, 1280);
  ASSERT_EQ(shot.h, 720);
  EXPECT_GT(shot.distinct_colors(), 200u) << path;
  // The view maps canvas rectangles to output pixels; every count below goes through it.
  auto lb = front.view();
  // Gold markup inside the title's rectangle, white glyphs beside it.
  rect title = rect_of(demo.title);
  EXPECT_GT(shot.count_near(title, lb, 255, 215, 0, 30), 40) << path;
  EXPECT_GT(shot.count_near(title, lb, 255, 255, 255, 30), 40) << path;
  // The button label: white pixels on the button.
  EXPECT_GT(shot.count_near(rect_of(demo.start_button), lb, 255, 255, 255, 40), 60) << path;
  // The skip comes after the text and button checks, so those still run without the atlas.
  if (!front.icons_loaded()) GTEST_SKIP() << "icon atlas not built (no npm or network at build time)";
  // Each monster shows its tint and the dark outline within its box.
  for (auto* m : demo.monsters) {
    auto* s = m->get_component<sprite_renderer>();
    SDL_Color t = sdl::to_sdl(s->tint);
    rect box = sprite_rect(demo, m);
    EXPECT_GT(shot.count_near(box, lb, t.r, t.g, t.b, 12), 80) << m->name << " " << path;
    EXPECT_GT(shot.count_near(box, lb, 20, 20, 25, 12), 30) << m->name << " outline " << path;
  }
}

TEST_F(render_test, dark_map_darkens_away_from_the_point_light) {
  open({});
  demo.build(world, 0.15f);
  // The canvas is hidden so that its widgets do not add brightness to the measured areas.
  demo.canvas->set_active(false);
  frames(2);
  std::string path = save("demo_dark.png");
  EXPECT_TRUE(front.dark_map_drawn());
  auto lb = front.view();
  vec2 p = demo.cam->world_to_screen(demo.player->position());
  double near_light = shot.mean_brightness({p.x - 150, p.y - 150, 300, 300}, lb);
  double far_corner = shot.mean_brightness({1720, 860, 180, 180}, lb);
  EXPECT_LT(far_corner, 12) << path;
  // The added 10 keeps the check meaningful when the corner is black: with far_corner 0 the light
  // must still exceed 10, with 10 it must exceed 40.
  EXPECT_GT(near_light, far_corner * 3 + 10) << path;
  // Full daylight: the same corner shows the camera's background as it is.
  demo.global->intensity = 1;
  // The new intensity shows only once another frame has been drawn.
  frames(1);
  save("demo_day.png");
  EXPECT_FALSE(front.dark_map_drawn());
  SDL_Color bg = sdl::to_sdl(demo.cam->background);
  rect corner{1720, 860, 180, 180};
  // Nine tenths of the corner must match the background within 3 levels, which leaves room for a
  // few other pixels.
  EXPECT_GT(shot.count_near(corner, lb, bg.r, bg.g, bg.b, 3), shot.pixel_count(corner, lb) * 9 / 10);
}

TEST_F(render_test, without_the_atlas_shapes_stand_in_and_one_warning_is_logged) {
  // Subscribed before open, because the warning is expected while the frontend starts.
  warning_log warnings;
  sdl_frontend::options o;
  o.atlas_dir = (temp_dir() / "no_atlas_here").string();
  open(o);
  EXPECT_FALSE(front.icons_loaded());
  EXPECT_EQ(warnings.count("icon atlas not found"), 1);
  demo.build(world, 1.0f);
  frames(3);
  std::string path = save("demo_shapes.png");
  // The shorter text also catches atlas warnings worded differently; the one from open is
  // included, so drawing three frames must add none.
  EXPECT_EQ(warnings.count("icon atlas"), 1) << "one warning, not one per frame or per icon";
  EXPECT_GT(shot.distinct_colors(), 100u) << path;
  auto lb = front.view();
  for (auto* m : demo.monsters) {
    SDL_Color t = sdl::to_sdl(m->get_component<sprite_renderer>()->tint);
    rect box = sprite_rect(demo, m);
    EXPECT_GT(shot.count_near(box, lb, t.r, t.g, t.b, 12), shot.pixel_count(box, lb) / 5) << m->name << " " << path;
  }
  // Text still draws.
  EXPECT_GT(shot.count_near(rect_of(demo.title), lb, 255, 215, 0, 30), 40) << path;
}

TEST_F(render_test, letterboxed_output_keeps_bars_black_and_the_canvas_centred) {
  sdl_frontend::options o;
  o.width = 800;
  o.height = 800;  // square: bars above and below
  open(o);
  demo.build(world, 1.0f);
  frames(1);
  save("square.png");
  auto lb = front.view();
  // A width of 800 at 16:9 gives a height of 450, and (800 - 450) / 2 leaves 175 rows above and
  // below.
  EXPECT_FLOAT_EQ(lb.w, 800);
  EXPECT_FLOAT_EQ(lb.h, 450);
  EXPECT_FLOAT_EQ(lb.y, 175);
  // The picture covers rows 175 to 624, so 174 is the last row of the upper bar. The mask drops
  // the top byte and compares colour only.
  for (int y : {0, 100, 174, 626, 799}) EXPECT_EQ(shot.at(400, y) & 0xFFFFFF, 0u) << "row " << y;
  SDL_Color bg = sdl::to_sdl(demo.cam->background);
  vec2 spot = lb.to_output({1750, 960});  // a plain spot of the field
  uint32_t inside = shot.at(static_cast<int>(spot.x), static_cast<int>(spot.y));
  EXPECT_NEAR(png_image::r(inside), bg.r, 3);
  EXPECT_NEAR(png_image::g(inside), bg.g, 3);
}

TEST_F(render_test, credits_come_from_the_package_info) {
  open({});
  if (!front.icons_loaded()) GTEST_SKIP() << "icon atlas not built";
  std::string c = sdl_frontend::credits();
  EXPECT_NE(c.find("Game Icons"), std::string::npos) << c;
  EXPECT_NE(c.find("CC BY 3.0"), std::string::npos) << c;
}

TEST_F(render_test, the_dark_map_covers_every_row_of_an_odd_sized_picture) {
  sdl_frontend::options o;
  o.width = 1100;
  o.height = 800;  // picture 1100 x 618.75 at y 90.625
  open(o);
  demo.build(world, 0.15f);
  demo.canvas->set_active(false);
  frames(1);
  std::string path = save("odd.png");
  // The view's fractions become whole pixels here, and the rows to test are taken from that
  // result.
  SDL_Rect view = sdl::to_pixels(front.view());
  SDL_Color bg = sdl::to_sdl(demo.cam->background);
  // The first and last two rows are where a dark map rounded differently from the picture would
  // leave a bright line.
  for (int y : {view.y, view.y + 1, view.y + view.h - 2, view.y + view.h - 1}) {
    uint32_t p = shot.at(view.x + view.w - 5, y);
    // With ambient light at 0.15 the background should fall far below half its green level.
    EXPECT_LT(png_image::g(p), bg.g / 2) << "row " << y << " left bright " << path;
  }
  // The rows just outside the picture must stay black, so the dark map and the field may not spill
  // over.
  EXPECT_EQ(shot.at(view.x + view.w - 5, view.y - 1) & 0xFFFFFF, 0u);
  EXPECT_EQ(shot.at(view.x + view.w - 5, view.y + view.h) & 0xFFFFFF, 0u);
}

TEST_F(render_test, widget_states_show_pressed_disabled_and_an_open_list_on_top) {
  open({});
  demo.build(world, 1.0f);
  auto* dd = world.find("Canvas/language")->get_component<ui_dropdown>();
  // This is the dropdown's own rectangle; lb below is the view.
  auto lb_rect = rect_of(world.find("Canvas/language"));
  frames(1);
  save("closed.png");
  auto lb = front.view();
  rect start = rect_of(demo.start_button);
  rect probe{start.x + 10, start.y + 8, 30, 20};  // a corner of the button without label
  double normal = shot.mean_brightness(probe, lb);
  // Two option rows that end at the box's y. The area is measured while closed to show later that
  // opening the list changes it.
  rect list{lb_rect.x, lb_rect.y - dd->option_height * 2, lb_rect.w, dd->option_height * 2};
  double list_closed = shot.mean_brightness(list, lb);

  // The states are set directly on the components, without pointer input, and the next frame draws
  // them.
  demo.start_button->get_component<ui_button>()->pressed = true;
  dd->expanded = true;
  frames(1);
  std::string path = save("states.png");
  EXPECT_LT(shot.mean_brightness(probe, lb), normal * 0.85) << "pressed draws darker " << path;
  // The open list: two rows under the box, the picked one highlighted, with their labels.
  rect picked{list.x + list.w - 30, list.y + dd->option_height + 5, 20, dd->option_height - 10};
  EXPECT_EQ(shot.count_near(picked, lb, 66, 107, 158, 3), shot.pixel_count(picked, lb)) << path;
  EXPECT_GT(shot.count_near(list, lb, 255, 255, 255, 40), 50) << "labels of the options " << path;
  EXPECT_NE(shot.mean_brightness(list, lb), list_closed);
  // The disabled button is grey: no blue dominates its colour.
  rect locked = rect_of(demo.locked_button);
  // A point near the button's corner, away from its label.
  uint32_t p = shot.at(static_cast<int>(lb.to_output({locked.x + 12, locked.y + 10}).x),
                       static_cast<int>(lb.to_output({locked.x + 12, locked.y + 10}).y));
  EXPECT_NEAR(png_image::r(p), png_image::b(p), 12) << path;
}

#endif  // RINGFALL_HAVE_SDL
