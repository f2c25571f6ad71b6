/*
 * Turns the active sprite and line components of an engine into batched quads for one frame. draw
 * stores the light level and game time that later steps read, has collect refill and sort items_,
 * then hands each item to draw_sprite or draw_line. A sprite that is not drawn along its motion
 * first tries draw_image, which paints or reuses a cached picture at output resolution. When that
 * returns false, the same corners go out as icon atlas quads or through draw_shape.
 */
#include "platform/sdl/world_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/animator.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/line_renderer.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sdl/draw_batch.hpp"
#include "platform/sdl/icon_atlas.hpp"
#include "platform/sdl/runtime_atlas.hpp"
#include "platform/sdl/sprite_cache.hpp"
#include "platform/sdl/sprite_painter.hpp"
#include "platform/sprite_renderer.hpp"

namespace platform::sdl {
namespace {
enum shape_kind { disc, square, ring, diamond, triangle_up };

vec2 lerp(vec2 a, vec2 b, float t) { return a + (b - a) * t; }

// Corners grown about their centre (outline copies).
void grow(const vec2 (&in)[4], float f, vec2 (&out)[4]) {
  // The midpoint of two opposite corners is the centre of any parallelogram, so turned and
  // mirrored quads grow evenly too.
  vec2 c = (in[0] + in[2]) * 0.5f;
  for (int i = 0; i < 4; ++i) out[i] = c + (in[i] - c) * f;
}

color times_alpha(color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// A stand-in shape per icon name, so kinds stay apart without the atlas.
int fallback_shape(const std::string& icon) {
  static constexpr int shapes[] = {disc, square, diamond, triangle_up};
  return shapes[std::hash<std::string>{}(icon) % 4];
}
}  // namespace

void world_renderer::collect(const engine& e) {
  items_.clear();
  uint32_t seq = 0;
  for (auto* c : e.all_components()) {
    // Counted before the skips, so seq is the component's place in the engine's list. As the last
    // sort key it settles ties, which std::sort alone would leave in no fixed order.
    ++seq;
    if (c->removed() || !c->is_active_and_enabled()) continue;
    if (auto* s = e.as<sprite_renderer>(*c)) {
      bool icon = s->shape == sprite_shape::icon && icons_.loaded();
      items_.push_back({s->sorting_order, icon ? 0 : 1, seq, s, nullptr});
    } else if (auto* l = e.as<line_renderer>(*c)) {
      items_.push_back({l->sorting_order, 1, seq, nullptr, l});
    }
  }
  std::sort(items_.begin(), items_.end(), [](const item& a, const item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.seq < b.seq;
  });
}

bool world_renderer::visible(vec2 c, float r) const {
  // Tests the circle's bounding square, so something just off a canvas corner may still pass.
  return c.x + r >= 0 && c.x - r <= canvas_width && c.y + r >= 0 && c.y - r <= canvas_height;
}

void world_renderer::draw(const engine& e, const camera& cam, color level) {
  level_ = level;
  game_time_ = e.time().time;
  collect(e);
  drawn_ = 0;
  // Real time drives the walking bob, which therefore runs on while game time stands still; hit
  // flashes follow game time.
  double t = e.time().real_time_since_startup;
  for (auto& it : items_) {
    if (it.sprite) draw_sprite(*it.sprite, cam, t);
    else draw_line(*it.line, cam);
  }
}

void world_renderer::draw_shape(int shape, const vec2 (&p)[4], color tint, color outline, bool with_outline) {
  SDL_Texture* tex = shapes_.texture();
  if (with_outline) {
    vec2 big[4];
    grow(p, 1.14f, big);
    // The outline is the same shape 14% larger, drawn first so the tinted one covers its middle.
    // Passing false ends the recursion after one level.
    draw_shape(shape, big, outline, outline, false);
  }
  SDL_Color c = to_sdl(tint);
  switch (shape) {
    case disc: batch_.quad(tex, SDL_BLENDMODE_BLEND, p, shapes_.disc(), c); break;
    case ring: batch_.quad(tex, SDL_BLENDMODE_BLEND, p, shapes_.ring(), c); break;
    case square: batch_.quad(tex, SDL_BLENDMODE_BLEND, p, shapes_.white(), c); break;
    case diamond: {
      const vec2 d[4] = {lerp(p[0], p[1], 0.5f), lerp(p[1], p[2], 0.5f), lerp(p[2], p[3], 0.5f),
                         lerp(p[3], p[0], 0.5f)};
      batch_.quad(tex, SDL_BLENDMODE_BLEND, d, shapes_.white(), c);
      break;
    }
    default: {
      // The tip is the middle of the p[0]-p[1] edge and the base is the opposite edge.
      const vec2 tri[3] = {lerp(p[0], p[1], 0.5f), p[2], p[3]};
      batch_.triangle(tex, tri, shapes_.white_texel(), c);
    }
  }
}

void world_renderer::draw_sprite(const sprite_renderer& s, const camera& cam, double time) {
  const game_object& o = s.owner();
  // orthographic_size is half the view height in world units: a canvas 1000 high with size 5 would
  // give 100 pixels per unit.
  float ppu = canvas_height / (2 * cam.orthographic_size);
  vec3 sc = o.lossy_scale();
  float w = s.size.x * std::fabs(sc.x) * ppu, h = s.size.y * std::fabs(sc.y) * ppu;
  vec2 center = cam.world_to_screen(o.position());
  float turn = o.rotation();
  if (s.along_motion)
    if (auto* body = o.get_component<rigidbody2d>()) {
      const vec2 v = body->velocity();
      // This is the squared speed, so at 0.001 units per second or less the sprite keeps its
      // object's rotation and its plain size.
      if (v.sqr_magnitude() > 1e-6f) {
        // A bolt: long along its flight, thin across it.
        turn = std::atan2(v.y, v.x) * 57.29578f;
        w *= 2.2f;
        h *= 0.5f;
      }
    }
  if (auto* a = o.get_component_in_parent<animator>()) {
    float phase = static_cast<float>(time) * 12.0f * a->speed;
    // The absolute sine makes hops that rise by up to 6% of the height and do not dip below the
    // resting position.
    if (a->get_bool("move")) center.y += std::fabs(std::sin(phase)) * 0.06f * h;
    if (a->get_bool("attack")) w *= 1.12f, h *= 0.9f;
  }
  // Half the diagonal is at most 0.5 * (w + h), and 0.57 with the 1.14 outline, so 0.75 covers any
  // turn with room to spare.
  if (!visible(center, 0.75f * (w + h))) return;
  ++drawn_;
  vec2 half_x = rotate_degrees({w / 2, 0}, turn), half_y = rotate_degrees({0, h / 2}, turn);
  // A negative x scale and flip_icon cancel each other. The sizes above use absolute scales, so
  // the sign takes effect here.
  bool mirror_x = (sc.x < 0) != s.flip_icon, mirror_y = sc.y < 0;
  if (mirror_x) half_x = -half_x;
  if (mirror_y) half_y = -half_y;
  const vec2 p[4] = {center - half_x + half_y, center + half_x + half_y, center + half_x - half_y,
                     center - half_x - half_y};
  color tint = lit(s.tint);
  if (game_time_ < s.flash_until) {
    // A hit: most of the way to white for a moment.
    constexpr float k = 0.75f;
    // Blended after lit, so a hit shows even in a dark scene: a channel at 0.2 becomes 0.2 + 0.8 *
    // 0.75 = 0.8.
    tint = {tint.r + (1 - tint.r) * k, tint.g + (1 - tint.g) * k, tint.b + (1 - tint.b) * k, tint.a};
  }
  // The outline takes on the tint's alpha, so a fading sprite fades as a whole.
  color outline = times_alpha(lit(s.outline), s.tint.a);
  if (!s.along_motion && images_ && draw_image(s, tint, center, w, h, turn, mirror_x, mirror_y, outline)) return;
  if (s.shape == sprite_shape::icon) {
    const icon_entry* icon = icons_.find(s.icon);
    if (icon) {
      batch_.quad(icons_.texture(), SDL_BLENDMODE_BLEND, p, icon->outline, to_sdl(outline));
      batch_.quad(icons_.texture(), SDL_BLENDMODE_BLEND, p, icon->fill, to_sdl(tint));
      return;
    }
    vec2 small[4];
    grow(p, 0.8f, small);
    draw_shape(fallback_shape(s.icon), small, tint, outline, true);
    return;
  }
  int shape = s.shape == sprite_shape::circle ? disc : s.shape == sprite_shape::ring ? ring : square;
  draw_shape(shape, p, tint, outline, shape != ring);
}

// The sprite as one image of the cache, when it has one: icons and squares unturned, discs and
// rings at any turn (they look the same). False leaves it to the textured quads.
bool world_renderer::draw_image(const sprite_renderer& s, color tint, vec2 center, float w, float h, float rotation,
                                bool mirror_x, bool mirror_y, color outline) {
  const float k = batch_.output_scale();
  const int ow = static_cast<int>(std::lround(w * k)), oh = static_cast<int>(std::lround(h * k));
  // Sizes here are output pixels, not canvas units. Anything that rounds to nothing or exceeds
  // 1024 a side is left to the quads.
  if (ow < 1 || oh < 1 || ow > 1024 || oh > 1024) return false;
  // The key has to cover whatever changes the painted pixels; a setting left out would let one
  // sprite show another's picture.
  sprite_cache::key key;
  key.tint = sprite_cache::pack(tint.r, tint.g, tint.b, tint.a);
  key.outline = sprite_cache::pack(outline.r, outline.g, outline.b, outline.a);
  // A shape, its share of the image and whether an outline goes round it.
  sprite_painter::shape_kind kind = sprite_painter::square;
  float fraction = 1;
  bool with_outline = true;
  const icon_entry* icon = nullptr;
  if (s.shape == sprite_shape::icon) {
    icon = icons_.loaded() ? icons_.find(s.icon) : nullptr;
    if (icon) {
      if (rotation != 0 || !icons_.pixels()) return false;
    } else {
      const int f = fallback_shape(s.icon);
      if (f != disc && f != square) return false;
      kind = f == disc ? sprite_painter::disc : sprite_painter::square;
      fraction = 0.8f;  // the stand-in is drawn smaller than the icon would be
    }
  } else {
    kind = s.shape == sprite_shape::circle ? sprite_painter::disc
           : s.shape == sprite_shape::ring ? sprite_painter::ring
                                           : sprite_painter::square;
    with_outline = kind != sprite_painter::ring;
  }
  if (!icon && kind == sprite_painter::square && rotation != 0) return false;
  int iw = ow, ih = oh;
  if (!icon && with_outline) {
    // Room for the outline round the shape, the same on both sides.
    const float grown = fraction * sprite_painter::outline_growth;
    // Adds the same whole number of pixels on both sides. With ow = 100 and grown = 1.1 the margin
    // is ceil(5.5) = 6, so iw = 112 and fraction becomes 100 / 112, which keeps the shape at its
    // own size.
    iw = ow + 2 * static_cast<int>(std::ceil(static_cast<float>(ow) * (grown - 1) / 2 + 0.5f));
    ih = oh + 2 * static_cast<int>(std::ceil(static_cast<float>(oh) * (grown - 1) / 2 + 0.5f));
    fraction *= static_cast<float>(ow) / static_cast<float>(iw);
    if (iw > 1024 || ih > 1024) return false;
  }
  key.what = icon ? static_cast<const void*>(icon) : static_cast<const void*>(&shapes_);
  // Shapes count from 1, which leaves 0 to icons; those are told apart by their entry's address.
  key.code = icon ? 0u : static_cast<uint32_t>(kind) + 1;
  key.w = static_cast<uint16_t>(iw);
  key.h = static_cast<uint16_t>(ih);
  key.flags = static_cast<uint16_t>((icon && mirror_x ? 1 : 0) | (icon && mirror_y ? 2 : 0) | (with_outline ? 4 : 0));
  // The low bits hold mirroring and outline, the high byte the fraction in 255ths: an unmirrored
  // icon gives 0xFF04. Mirroring is left out for shapes, which look the same either way.
  key.flags = static_cast<uint16_t>(key.flags | (static_cast<uint16_t>(std::lround(fraction * 255)) << 8));
  const sprite_cache::image_data* at = images_->image(
      key,
      [&](uint32_t* px, int pw, int ph) {
        if (icon)
          sprite_painter::icon(px, pw, ph, icons_.pixels(), icon->fill, icon->outline, tint, outline, mirror_x,
                               mirror_y);
        else sprite_painter::shape(px, pw, ph, kind, fraction, tint, outline, with_outline);
      },
      batch_);
  if (!at) return false;
  // Back to canvas units: 100 output pixels at scale 2 span 50, so half is 25.
  const vec2 half{static_cast<float>(iw) / (2 * k), static_cast<float>(ih) / (2 * k)};
  batch_.image(images_->texture(), *at, {center.x - half.x, center.y + half.y});
  return true;
}

void world_renderer::draw_line(const line_renderer& l, const camera& cam) {
  if (l.points.size() < 2) return;
  float ppu = canvas_height / (2 * cam.orthographic_size);
  // Keeps thin lines at least one canvas pixel wide at any zoom.
  float half = std::max(0.5f, l.width * ppu / 2);
  SDL_Color c = to_sdl(lit(l.tint));
  ++drawn_;
  for (size_t i = 0; i + 1 < l.points.size(); ++i) {
    vec2 a = cam.world_to_screen(l.points[i]), b = cam.world_to_screen(l.points[i + 1]);
    vec2 n = (b - a).normalized();
    // The direction turned by a quarter, scaled to half the line's width.
    vec2 side{-n.y * half, n.x * half};
    const vec2 p[4] = {a + side, b + side, b - side, a - side};
    batch_.quad(shapes_.texture(), SDL_BLENDMODE_BLEND, p, shapes_.white(), c);
    // Segments meeting at an angle leave a gap on the outer side, which a disc as wide as the line
    // fills. The two ends of the line stay square.
    if (i > 0) {  // round joint
      const vec2 j[4] = {a + vec2{-half, half}, a + vec2{half, half}, a + vec2{half, -half}, a + vec2{-half, -half}};
      batch_.quad(shapes_.texture(), SDL_BLENDMODE_BLEND, j, shapes_.disc(), c);
    }
  }
}

}  // namespace platform::sdl
