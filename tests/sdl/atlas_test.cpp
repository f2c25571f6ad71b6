// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../common/png_image.hpp"
#include "demo_scene.hpp"
#include "platform/log.hpp"
#include "platform/sdl/icon_atlas.hpp"
#include "sdl_fixture.hpp"

using namespace platform;

namespace {
// A two-icon atlas made in the test: "block" is a filled square, its outline version a larger one.
std::string write_atlas(const std::filesystem::path& dir) {
  // Two cells of 32 pixels side by side: the fill in the left one, its outline in the right one.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  // The fill spans pixels 8 to 24 of its cell and the outline 4 to 28, so the outline shows as a
  // ring 4 pixels wide. The 32 moves the outline into the second cell.
  SDL_Rect fill{8, 8, 16, 16}, outline{32 + 4, 4, 24, 24};
  SDL_FillRect(s, nullptr, 0x00000000);
  SDL_FillRect(s, &fill, 0xFFFFFFFF);
  SDL_FillRect(s, &outline, 0xFFFFFFFF);
  // "left": the left-hand third of the lower cell row, no outline (its outline cell is empty).
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(big, nullptr, 0x00000000);
  // Copies the finished upper row into a surface twice as high, which leaves the lower row
  // transparent for "left".
  SDL_BlitSurface(s, nullptr, big, nullptr);
  SDL_FreeSurface(s);
  s = big;
  SDL_Rect left{0, 32, 10, 32};
  SDL_FillRect(s, &left, 0xFFFFFFFF);
  IMG_SavePNG(s, (dir / "atlas.png").string().c_str());
  SDL_FreeSurface(s);
  // After the name come the fill cell's corner, the cell size and the outline cell's corner:
  // "block" has its fill at 0,0 and its outline at 32,0. The line with too few fields is there on
  // purpose, and the icons around it must still load.
  std::ofstream(dir / "atlas.txt") << "# test atlas\nblock 0 0 32 32 32 0\nbroken line\nleft 0 32 32 32 32 32\n";
  std::ofstream(dir / "credits.txt") << "Icons: test set by nobody, licensed under CC0\n";
  return dir.string();
}

// The square of canvas pixels that a sprite of the given world size covers, centred on its object.
// The camera shows twice its orthographic size from bottom to top: at a size of 5 on a canvas 1080
// high, one unit is 108 pixels and a sprite of size 2 is 216 wide.
rect box_of(camera& cam, game_object& o, float size) {
  vec2 c = cam.world_to_screen(o.position());
  float ppu = canvas_height / (2 * cam.orthographic_size);
  return {c.x - size * ppu / 2, c.y - size * ppu / 2, size * ppu, size * ppu};
}
}  // namespace

TEST_F(sdl_fixture, an_atlas_folder_gives_tinted_outlined_icons_and_unknown_names_warn_once) {
  int warnings = 0;
  // Counts only the warning about missing icons, so other log output cannot disturb the total.
  int token = log::subscribe([&](const log_message& m) {
    if (m.type == log_type::warning && m.text.find("not in the atlas") != std::string::npos) ++warnings;
  });
  sdl::sdl_frontend::options o;
  o.atlas_dir = write_atlas(temp_dir());
  open(o);
  ASSERT_TRUE(front.icons_loaded());
  EXPECT_EQ(sdl::icon_atlas::credits(o.atlas_dir), "Icons: test set by nobody, licensed under CC0");
  demo_scene d;
  auto& co = world.create_object("cam");
  d.cam = &co.add_component<camera>();
  world.set_main_camera(d.cam);
  auto& known = d.sprite(world, "known", "block", {-3, 0, 0}, {1, 0, 0, 1}, 2, 0);
  d.sprite(world, "unknown", "no-such-icon", {3, 0, 0}, {0, 0, 1, 1}, 2, 0);
  // Several frames draw the unknown name again and again, yet a single warning is expected.
  frames(3);
  // The listener holds a reference to the local counter, so it has to go before the test returns.
  log::unsubscribe(token);
  EXPECT_EQ(warnings, 1);
  std::string path = (temp_dir() / "atlas.png.shot.png").string(), error;
  ASSERT_TRUE(front.save_png(path, error)) << error;
  png_image shot;
  ASSERT_TRUE(shot.load(path));
  auto lb = front.view();
  rect b = box_of(*d.cam, known, 2);
  // The fill covers the middle half of the cell; the outline a ring around it.
  rect middle{b.x + b.w * 0.3f, b.y + b.h * 0.3f, b.w * 0.4f, b.h * 0.4f};
  // The fill reaches from 0.25 to 0.75 of the cell. The sampled box runs from 0.3 to 0.7, clear of
  // the edges, so every pixel has to be the red tint.
  EXPECT_EQ(shot.count_near(middle, lb, 255, 0, 0, 2), shot.pixel_count(middle, lb)) << path;
  // The outline starts at 4/32 = 0.125 of the cell and the fill at 0.25. The strip from 0.15 to
  // 0.23 lies between them and must show the outline colour alone.
  rect ring{b.x + b.w * 0.15f, b.y + b.h * 0.45f, b.w * 0.08f, b.h * 0.1f};
  SDL_Color outline = sdl::to_sdl(known.get_component<sprite_renderer>()->outline);
  EXPECT_EQ(shot.count_near(ring, lb, outline.r, outline.g, outline.b, 2), shot.pixel_count(ring, lb)) << path;
}

TEST_F(sdl_fixture, negative_scale_mirrors_flip_icon_turns_it_back_and_rotation_turns_the_art) {
  sdl::sdl_frontend::options o;
  o.atlas_dir = write_atlas(temp_dir());
  open(o);
  demo_scene d;
  auto& co = world.create_object("cam");
  d.cam = &co.add_component<camera>();
  world.set_main_camera(d.cam);
  struct row {
    const char* what;
    float scale_x;
    bool flip_icon;
    float rotation;
    char red_side;  // where the painted third lands: l, r, t (top), b (bottom)
  };
  // A mirror and a flip cancel out, so both together put the paint back on the left. Positive
  // angles turn counterclockwise: at 90 degrees the left side ends up at the bottom, at -90 at the
  // top.
  const row rows[] = {{"as drawn", 1, false, 0, 'l'},           {"mirrored", -1, false, 0, 'r'},
                      {"faces left, flipped", 1, true, 0, 'r'}, {"flipped and mirrored", -1, true, 0, 'l'},
                      {"turned 90", 1, false, 90, 'b'},         {"turned -90", 1, false, -90, 't'}};
  auto& s = d.sprite(world, "s", "left", {0, 0, 0}, {1, 0, 0, 1}, 4, 0);
  auto* sr = s.get_component<sprite_renderer>();
  for (auto& r : rows) {
    // One sprite serves all rows, so each row sets scale, rotation and flip afresh and nothing
    // carries over from the row before.
    s.set_local_scale({r.scale_x, 1, 1});
    s.set_rotation(r.rotation);
    sr->flip_icon = r.flip_icon;
    frames(1);
    std::string path = (temp_dir() / (std::string(r.what) + ".png")).string(), error;
    ASSERT_TRUE(front.save_png(path, error)) << error;
    png_image shot;
    ASSERT_TRUE(shot.load(path));
    rect b = box_of(*d.cam, s, 4);
    // The paint is 10 of 32 pixels wide, about 0.31 of the cell. A strip of 0.2 stays inside it,
    // and cutting the same amount off both ends keeps the strip away from the corners.
    float t = b.w * 0.2f;
    // Canvas y grows upward, so the top strip is the one with the larger y.
    rect side = r.red_side == 'l'   ? rect{b.x, b.y + t, t, b.h - 2 * t}
                : r.red_side == 'r' ? rect{b.x + b.w - t, b.y + t, t, b.h - 2 * t}
                : r.red_side == 't' ? rect{b.x + t, b.y + b.h - t, b.w - 2 * t, t}
                                    : rect{b.x + t, b.y, b.w - 2 * t, t};
    // This box starts at 0.4 of the cell, beyond the paint's 0.31 from whichever side it comes, so
    // any red here means the art is stretched or misplaced.
    rect middle{b.x + b.w * 0.4f, b.y + b.h * 0.4f, b.w * 0.2f, b.h * 0.2f};
    auto lb = front.view();
    EXPECT_GT(shot.count_near(side, lb, 255, 0, 0, 2), shot.pixel_count(side, lb) * 9 / 10) << r.what << " " << path;
    EXPECT_EQ(shot.count_near(middle, lb, 255, 0, 0, 2), 0) << r.what << " " << path;
  }
}

#endif  // RINGFALL_HAVE_SDL
