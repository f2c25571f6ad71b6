// The battle's own looks: blasts that grow and fade, flame tongues along their aim, rocks lit from
// one side and walls of blocks. Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <string>

#include "../common/png_image.hpp"
#include "platform/camera.hpp"
#include "platform/sprite_renderer.hpp"
#include "sdl_fixture.hpp"

using namespace platform;

namespace {

constexpr color blast_orange{1.0f, 0.5f, 0.1f, 1};
constexpr color flame_red{0.95f, 0.25f, 0.05f, 1};
constexpr color rock_grey{0.55f, 0.5f, 0.45f, 1};
constexpr color mortar{0.1f, 0.08f, 0.06f, 1};

class battle_look_test : public sdl_fixture {
 protected:
  camera* cam = nullptr;
  png_image shot;

  void SetUp() override {
    open({});
    auto& co = world.create_object("Main Camera");
    cam = &co.add_component<camera>();
    cam->orthographic_size = 5;
    cam->background = {0, 0, 0, 1};
    world.set_main_camera(cam);
  }
  sprite_renderer& sprite(const char* name, vec2 at, sprite_shape shape, color tint, vec2 size) {
    auto& o = world.create_object(name);
    o.set_position(at);
    auto& s = o.add_component<sprite_renderer>();
    s.shape = shape;
    s.tint = tint;
    s.size = size;
    return s;
  }
  std::string save(const std::string& name) {
    std::string path = (temp_dir() / name).string(), error;
    EXPECT_TRUE(front.save_png(path, error)) << error;
    EXPECT_TRUE(shot.load(path));
    return path;
  }
  // The canvas box of a world box.
  rect box(vec2 center, vec2 size) const {
    const float ppu = canvas_height / (2 * cam->orthographic_size);
    const vec2 c = cam->world_to_screen(center);
    return {c.x - size.x * ppu / 2, c.y - size.y * ppu / 2, size.x * ppu, size.y * ppu};
  }
  // Pixels of the box that are not the black background.
  int covered(const rect& r) const {
    return shot.pixel_count(r, front.view()) - shot.count_near(r, front.view(), 0, 0, 0, 8);
  }
  // The mean brightness of the covered pixels of the box.
  double lit_share(const rect& r) const {
    const int n = covered(r);
    return n ? shot.mean_brightness(r, front.view()) * shot.pixel_count(r, front.view()) / n : 0;
  }
  int count(const rect& r, color c, int tol = 30) const {
    SDL_Color s = sdl::to_sdl(c);
    return shot.count_near(r, front.view(), s.r, s.g, s.b, tol);
  }
};

}  // namespace

TEST_F(battle_look_test, a_blast_grows_from_a_third_of_its_size_and_fades) {
  sprite_renderer& blast = sprite("blast", {0, 0}, sprite_shape::circle, blast_orange, {4, 4});
  blast.outline = {0, 0, 0, 0};
  blast.grow_seconds = 0.5f;
  const rect whole = box({0, 0}, {4.4f, 4.4f});
  frames(1, 0.02f);
  const std::string early = save("blast_early.png");
  const int area = shot.pixel_count(whole, front.view());
  const int early_px = covered(whole);
  const double early_light = lit_share(whole);
  frames(25, 0.02f);
  const std::string late = save("blast_late.png");
  // A disc of radius 2/3 covers about 7% of the box; fully grown (radius 2) about 65%.
  EXPECT_GT(early_px, 0) << early;
  EXPECT_LT(early_px, area / 5) << early;
  EXPECT_GT(covered(whole), area / 2) << late;
  // Faded at the end: each covered pixel darker than in the young blast.
  EXPECT_GT(early_light, lit_share(whole) + 40) << early << " " << late;
  // Shown again (a pooled blast), it starts small again.
  blast.owner().set_active(false);
  frames(1, 0.02f);
  blast.owner().set_active(true);
  frames(1, 0.02f);
  const std::string again = save("blast_again.png");
  EXPECT_LT(covered(whole), area / 5) << again;
}

TEST_F(battle_look_test, a_flame_tongue_widens_along_its_aim_and_turns_with_its_object) {
  sprite_renderer& ahead = sprite("flame", {0, 2}, sprite_shape::cone, flame_red, {3, 1.2f});
  sprite_renderer& up = sprite("flame_up", {0, -2}, sprite_shape::cone, flame_red, {3, 1.2f});
  up.owner().set_rotation(90);
  frames(1, 0.02f);
  const std::string path = save("flames.png");
  // Facing +x: the narrow end (its first fifth) holds much less flame than the wide end.
  const int narrow = count(box({-1.2f, 2}, {0.6f, 1.2f}), flame_red, 60);
  const int wide = count(box({0.9f, 2}, {0.6f, 1.2f}), flame_red, 60) +
                   shot.count_near(box({0.9f, 2}, {0.6f, 1.2f}), front.view(), 250, 150, 100, 70);
  EXPECT_GT(wide, 3 * std::max(1, narrow)) << path;
  // Turned a quarter: the flame stands upright, nothing beside it.
  EXPECT_GT(covered(box({0, -1.2f}, {0.8f, 1.0f})), 100) << path;
  EXPECT_EQ(covered(box({1.2f, -2}, {0.5f, 0.5f})), 0) << path;
  (void)ahead;
}

TEST_F(battle_look_test, a_rock_is_lit_from_above_and_a_long_piece_is_a_wall_of_blocks) {
  sprite_renderer& rock = sprite("rock", {-2.5f, 1.5f}, sprite_shape::stone, rock_grey, {2.5f, 2.5f});
  rock.outline = mortar;
  sprite_renderer& wall = sprite("wall", {0, -2.5f}, sprite_shape::stone, rock_grey, {12, 1});
  wall.outline = mortar;
  frames(1, 0.02f);
  const std::string path = save("stones.png");
  // The rock: its top brighter than its foot.
  const double top = shot.mean_brightness(box({-2.7f, 2.3f}, {1.0f, 0.5f}), front.view());
  const double foot = shot.mean_brightness(box({-2.5f, 0.5f}, {1.4f, 0.3f}), front.view());
  EXPECT_GT(top, foot + 15) << path;
  // The wall: dark joints cross it every block or so (a plain slab would show none inside).
  const rect inner = box({0, -2.5f}, {10, 0.8f});
  EXPECT_GT(count(inner, mortar, 20), 60) << path;
  EXPECT_GT(count(inner, rock_grey, 20), count(inner, mortar, 20)) << path;
  // A plain rectangle of the same size stays one flat fill.
  wall.shape = sprite_shape::rect;
  wall.outline = {0, 0, 0, 0};
  frames(1, 0.02f);
  save("slab.png");
  EXPECT_EQ(count(inner, mortar, 20), 0) << path;
}
#endif
