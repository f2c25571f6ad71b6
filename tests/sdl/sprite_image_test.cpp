// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "../common/png_image.hpp"
#include "demo_scene.hpp"
#include "sdl_fixture.hpp"

using namespace platform;
using platform::sdl::sdl_frontend;

namespace {
// How far two pictures of the same size lie apart.
struct picture_difference {
  double mean = 0;       // mean of the largest channel difference per pixel
  double share_far = 0;  // share of pixels more than 48 levels apart in some channel
};

picture_difference compare(const png_image& a, const png_image& b) {
  picture_difference d;
  if (a.w != b.w || a.h != b.h || a.px.empty()) return {255, 1};
  double sum = 0;
  size_t far = 0;
  for (size_t i = 0; i < a.px.size(); ++i) {
    const uint32_t p = a.px[i], q = b.px[i];
    const int m = std::max({std::abs(png_image::r(p) - png_image::r(q)), std::abs(png_image::g(p) - png_image::g(q)),
                            std::abs(png_image::b(p) - png_image::b(q))});
    sum += m;
    far += m > 48;
  }
  d.mean = sum / static_cast<double>(a.px.size());
  d.share_far = static_cast<double>(far) / static_cast<double>(a.px.size());
  return d;
}

class sprite_image_test : public sdl_fixture {
 protected:
  demo_scene demo;
  // The world drawn by a frontend of its own with the given options, as a picture.
  png_image shot_with(sdl_frontend::options o, const std::string& name, int* draw_calls = nullptr) {
    use_headless_drivers();
    o.offscreen = true;
    o.audio = false;
    sdl_frontend f;
    std::string error;
    png_image img;
    if (!f.open(o, error)) {
      ADD_FAILURE() << error;
      return img;
    }
    world.set_frontend(&f);
    frames(2);
    f.render(world);
    const std::string path = (temp_dir() / name).string();
    EXPECT_TRUE(f.save_png(path, error)) << error;
    EXPECT_TRUE(img.load(path)) << path;
    if (draw_calls) *draw_calls = f.last_draw_calls();
    world.set_frontend(nullptr);
    return img;
  }
};
}  // namespace

// Sprites, shapes, glyphs and rounded corners drawn once at their size and copied look as the
// textured quads do, in the light and in the dark map, letterboxed or not, in fewer draw calls.
TEST_F(sprite_image_test, copied_images_look_like_the_textured_quads) {
  struct setting {
    const char* name;
    float ambient;
    int width, height;
  };
  const setting settings[] = {{"day", 1.0f, 1280, 720}, {"dark", 0.3f, 1280, 720}, {"letterboxed", 1.0f, 1000, 900}};
  demo.build(world, 1.0f);
  for (const setting& s : settings) {
    SCOPED_TRACE(s.name);
    demo.global->intensity = s.ambient;
    sdl_frontend::options quads;
    quads.width = s.width;
    quads.height = s.height;
    quads.sprite_images = false;
    sdl_frontend::options images = quads;
    images.sprite_images = true;
    int quad_calls = 0, image_calls = 0;
    const png_image a = shot_with(quads, std::string(s.name) + "_quads.png", &quad_calls);
    const png_image b = shot_with(images, std::string(s.name) + "_images.png", &image_calls);
    const picture_difference d = compare(a, b);
    EXPECT_LT(d.mean, 2.0) << "the pictures differ on the whole";
    EXPECT_LT(d.share_far, 0.01) << "more than edge pixels differ";
    EXPECT_LE(image_calls, quad_calls);
    std::printf("%s mean %.3f far %.4f calls %d/%d\n", s.name, d.mean, d.share_far, image_calls, quad_calls);
  }
}

// A global light without point lights darkens the world as the light map would, without one: the
// picture is the lit one times the light's colour (the screen canvas stays as it is).
TEST_F(sprite_image_test, a_flat_dark_map_is_the_lit_picture_times_the_light) {
  demo.build(world, 1.0f);
  demo.torch->intensity = 0;
  demo.canvas->set_active(false);
  if (game_object* numbers = world.find("damage")) numbers->set_active(false);  // drawn over the dark
  sdl_frontend::options o;
  const png_image lit = shot_with(o, "lit.png");
  demo.global->tint = {0.8f, 0.6f, 0.5f, 1};
  demo.global->intensity = 0.9f;
  const png_image dim = shot_with(o, "dim.png");
  ASSERT_EQ(lit.px.size(), dim.px.size());
  ASSERT_FALSE(lit.px.empty());
  const float k[3] = {0.72f, 0.54f, 0.45f};
  size_t off = 0;
  for (size_t i = 0; i < lit.px.size(); ++i) {
    const uint32_t p = lit.px[i], q = dim.px[i];
    const int want[3] = {png_image::r(p), png_image::g(p), png_image::b(p)};
    const int got[3] = {png_image::r(q), png_image::g(q), png_image::b(q)};
    for (int c = 0; c < 3; ++c)
      off += std::abs(got[c] - static_cast<int>(std::lround(static_cast<float>(want[c]) * k[c]))) > 3;
  }
  EXPECT_LT(static_cast<double>(off) / static_cast<double>(lit.px.size() * 3), 0.01);
}

#endif  // RINGFALL_HAVE_SDL
