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
  return c.x + r >= 0 && c.x - r <= canvas_width && c.y + r >= 0 && c.y - r <= canvas_height;
}

void world_renderer::draw(const engine& e, const camera& cam, color level) {
  level_ = level;
  game_time_ = e.time().time;
  collect(e);
  drawn_ = 0;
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
      const vec2 tri[3] = {lerp(p[0], p[1], 0.5f), p[2], p[3]};
      batch_.triangle(tex, tri, shapes_.white_texel(), c);
    }
  }
}

void world_renderer::draw_sprite(const sprite_renderer& s, const camera& cam, double time) {
  const game_object& o = s.owner();
  float ppu = canvas_height / (2 * cam.orthographic_size);
  vec3 sc = o.lossy_scale();
  float w = s.size.x * std::fabs(sc.x) * ppu, h = s.size.y * std::fabs(sc.y) * ppu;
  vec2 center = cam.world_to_screen(o.position());
  float turn = o.rotation();
  if (s.along_motion)
    if (auto* body = o.get_component<rigidbody2d>()) {
      const vec2 v = body->velocity();
      if (v.sqr_magnitude() > 1e-6f) {
        // A bolt: long along its flight, thin across it.
        turn = std::atan2(v.y, v.x) * 57.29578f;
        w *= 2.2f;
        h *= 0.5f;
      }
    }
  if (auto* a = o.get_component_in_parent<animator>()) {
    float phase = static_cast<float>(time) * 12.0f * a->speed;
    if (a->get_bool("move")) center.y += std::fabs(std::sin(phase)) * 0.06f * h;
    if (a->get_bool("attack")) w *= 1.12f, h *= 0.9f;
  }
  float fade = 1;
  if (s.grow_seconds > 0) {
    // A blast: a third of its size at first, full at the end (quick at the start), fading.
    const float t = std::clamp(static_cast<float>((game_time_ - s.shown_at) / s.grow_seconds), 0.0f, 1.0f);
    const float k = 1.0f / 3 + 2.0f / 3 * (1 - (1 - t) * (1 - t));
    w *= k, h *= k;
    fade = 1 - 0.6f * t;
  }
  if (!visible(center, 0.75f * (w + h))) return;
  ++drawn_;
  vec2 half_x = rotate_degrees({w / 2, 0}, turn), half_y = rotate_degrees({0, h / 2}, turn);
  bool mirror_x = (sc.x < 0) != s.flip_icon, mirror_y = sc.y < 0;
  if (mirror_x) half_x = -half_x;
  if (mirror_y) half_y = -half_y;
  const vec2 p[4] = {center - half_x + half_y, center + half_x + half_y, center + half_x - half_y,
                     center - half_x - half_y};
  color tint = lit(times_alpha(s.tint, fade));
  if (game_time_ < s.flash_until) {
    // A hit: most of the way to white for a moment.
    constexpr float k = 0.75f;
    tint = {tint.r + (1 - tint.r) * k, tint.g + (1 - tint.g) * k, tint.b + (1 - tint.b) * k, tint.a};
  }
  color outline = times_alpha(lit(s.outline), s.tint.a * fade);
  if (s.shape == sprite_shape::cone) return draw_cone({center, half_x, half_y}, tint, time);
  if (s.shape == sprite_shape::stone) return draw_stone({center, half_x, half_y}, w, h, tint, outline);
  if (s.grow_seconds > 0) {
    // A bright core inside the growing disc; the exact-size image cache is no use while it grows.
    draw_shape(s.shape == sprite_shape::circle ? disc : square, p, tint, outline, outline.a > 0);
    vec2 core[4];
    grow(p, 0.55f, core);
    const color hot{tint.r + (1 - tint.r) * 0.7f, tint.g + (1 - tint.g) * 0.7f, tint.b + (1 - tint.b) * 0.5f, tint.a};
    draw_shape(disc, core, hot, hot, false);
    return;
  }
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

void world_renderer::triangle(vec2 a, vec2 b, vec2 c, color tint) {
  const vec2 t[3] = {a, b, c};
  batch_.triangle(shapes_.texture(), t, shapes_.white_texel(), to_sdl(tint));
}

// A flame tongue: a wedge from the -x edge to a round end near +x, a hotter core inside it. Its
// length flickers with the clock, each tongue at its own phase (taken from where it stands).
void world_renderer::draw_cone(const frame& f, color tint, double time) {
  const float phase = static_cast<float>(time) * 23.0f + f.center.x * 0.37f + f.center.y * 0.53f;
  const float flicker = 0.9f + 0.1f * std::sin(phase) * std::sin(phase * 0.61f + 1.3f);
  auto tongue = [&](float length, float width, color c) {
    // The round end: a disc whose radius is the tongue's half width, touching the +x end.
    const float hx = f.half_x.magnitude(), hy = f.half_y.magnitude() * width;
    if (hx <= 0 || hy <= 0) return;
    const float end = -1 + 2 * length;
    const float centre_u = std::max(-1.0f, end - hy / hx);
    triangle(f.at(-1, 0), f.at(centre_u, width), f.at(centre_u, -width), c);
    const vec2 m = f.at(centre_u, 0);
    const vec2 d[4] = {m + vec2{-hy, hy}, m + vec2{hy, hy}, m + vec2{hy, -hy}, m + vec2{-hy, -hy}};
    batch_.quad(shapes_.texture(), SDL_BLENDMODE_BLEND, d, shapes_.disc(), to_sdl(c));
  };
  tongue(flicker, 1, tint);
  const color hot{tint.r + (1 - tint.r) * 0.6f, tint.g + (1 - tint.g) * 0.6f, tint.b + (1 - tint.b) * 0.3f, tint.a};
  tongue(flicker * 0.7f, 0.5f, hot);
}

// An octagon filling the frame, its corners cut by the given shares of each half extent.
void world_renderer::octagon(const frame& f, float cu, float cv, color c) {
  const vec2 pts[8] = {f.at(-1 + cu, 1), f.at(1 - cu, 1),   f.at(1, 1 - cv),   f.at(1, -1 + cv),
                       f.at(1 - cu, -1), f.at(-1 + cu, -1), f.at(-1, -1 + cv), f.at(-1, 1 - cv)};
  for (int i = 0; i < 8; ++i) triangle(f.center, pts[i], pts[(i + 1) % 8], c);
}

// A rock lit from the upper left (shade, face, highlight), or, when long and thin, a wall of
// staggered blocks in two courses with a lit top and a shaded foot.
void world_renderer::draw_stone(const frame& f, float w, float h, color tint, color outline) {
  auto shade = [&](float k) { return color{tint.r * k, tint.g * k, tint.b * k, tint.a}; };
  auto light = [&](float k) {
    return color{tint.r + (1 - tint.r) * k, tint.g + (1 - tint.g) * k, tint.b + (1 - tint.b) * k, tint.a};
  };
  const float thin = std::min(w, h);
  if (thin < 1) return;
  const bool wall = std::max(w, h) > 3 * thin;
  // The outline: the same shape a few pixels larger all round.
  const float px = std::max(1.5f, thin * 0.05f);
  const frame grown{f.center, f.half_x * (1 + px / (w / 2)), f.half_y * (1 + px / (h / 2))};
  const float cut = 0.22f * thin / 2;  // corner cut in pixels
  const float cu = std::min(0.5f, cut / (w / 2)), cv = std::min(0.5f, cut / (h / 2));
  octagon(grown, cu, cv, outline);
  if (!wall) {
    octagon(f, cu * 1.6f, cv * 1.6f, shade(0.72f));
    const frame face{f.at(-0.06f, 0.08f), f.half_x * 0.88f, f.half_y * 0.86f};
    octagon(face, cu * 1.6f, cv * 1.6f, tint);
    const frame top{f.at(-0.3f, 0.42f), f.half_x * 0.42f, f.half_y * 0.3f};
    octagon(top, 0.4f, 0.4f, light(0.22f));
    return;
  }
  octagon(f, cu, cv, tint);
  // The long axis as u; v across it.
  const bool along_x = w >= h;
  const frame a = along_x ? f : frame{f.center, f.half_y, -f.half_x};
  const float length = along_x ? w : h;
  auto band = [&](float u0, float v0, float u1, float v1, color c) {
    const vec2 q[4] = {a.at(u0, v1), a.at(u1, v1), a.at(u1, v0), a.at(u0, v0)};
    batch_.quad(shapes_.texture(), SDL_BLENDMODE_BLEND, q, shapes_.white(), to_sdl(c));
  };
  const float mortar_v = std::max(1.0f, thin * 0.06f) / (thin / 2);  // a line's thickness across
  band(-1, 0.6f, 1, 0.95f, light(0.18f));
  band(-1, -0.95f, 1, -0.55f, shade(0.75f));
  band(-1, -mortar_v / 2, 1, mortar_v / 2, outline);
  // Joints every block length (1.6 thicknesses), the lower course half a block along.
  const float block = 1.6f * thin / (length / 2);
  const float joint = mortar_v * thin / length;
  int n = 0;
  for (float u = -1 + block / 2; u < 1 && n < 400; u += block / 2, ++n) {
    if (n % 2 == 0) band(u - joint, 0, u + joint, 1, outline);
    else band(u - joint, -1, u + joint, 0, outline);
  }
}

// The sprite as one image of the cache, when it has one: icons and squares unturned, discs and
// rings at any turn (they look the same). False leaves it to the textured quads.
bool world_renderer::draw_image(const sprite_renderer& s, color tint, vec2 center, float w, float h, float rotation,
                                bool mirror_x, bool mirror_y, color outline) {
  const float k = batch_.output_scale();
  const int ow = static_cast<int>(std::lround(w * k)), oh = static_cast<int>(std::lround(h * k));
  if (ow < 1 || oh < 1 || ow > 1024 || oh > 1024) return false;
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
    iw = ow + 2 * static_cast<int>(std::ceil(static_cast<float>(ow) * (grown - 1) / 2 + 0.5f));
    ih = oh + 2 * static_cast<int>(std::ceil(static_cast<float>(oh) * (grown - 1) / 2 + 0.5f));
    fraction *= static_cast<float>(ow) / static_cast<float>(iw);
    if (iw > 1024 || ih > 1024) return false;
  }
  key.what = icon ? static_cast<const void*>(icon) : static_cast<const void*>(&shapes_);
  key.code = icon ? 0u : static_cast<uint32_t>(kind) + 1;
  key.w = static_cast<uint16_t>(iw);
  key.h = static_cast<uint16_t>(ih);
  key.flags = static_cast<uint16_t>((icon && mirror_x ? 1 : 0) | (icon && mirror_y ? 2 : 0) | (with_outline ? 4 : 0));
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
  const vec2 half{static_cast<float>(iw) / (2 * k), static_cast<float>(ih) / (2 * k)};
  batch_.image(images_->texture(), *at, {center.x - half.x, center.y + half.y});
  return true;
}

void world_renderer::draw_line(const line_renderer& l, const camera& cam) {
  if (l.points.size() < 2) return;
  float ppu = canvas_height / (2 * cam.orthographic_size);
  float half = std::max(0.5f, l.width * ppu / 2);
  SDL_Color c = to_sdl(lit(l.tint));
  ++drawn_;
  for (size_t i = 0; i + 1 < l.points.size(); ++i) {
    vec2 a = cam.world_to_screen(l.points[i]), b = cam.world_to_screen(l.points[i + 1]);
    vec2 n = (b - a).normalized();
    vec2 side{-n.y * half, n.x * half};
    const vec2 p[4] = {a + side, b + side, b - side, a - side};
    batch_.quad(shapes_.texture(), SDL_BLENDMODE_BLEND, p, shapes_.white(), c);
    if (i > 0) {  // round joint
      const vec2 j[4] = {a + vec2{-half, half}, a + vec2{half, half}, a + vec2{half, -half}, a + vec2{-half, -half}};
      batch_.quad(shapes_.texture(), SDL_BLENDMODE_BLEND, j, shapes_.disc(), c);
    }
  }
}

}  // namespace platform::sdl
