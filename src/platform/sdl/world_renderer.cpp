#include "platform/sdl/world_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/animator.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/line_renderer.hpp"
#include "platform/sdl/draw_batch.hpp"
#include "platform/sdl/icon_atlas.hpp"
#include "platform/sdl/runtime_atlas.hpp"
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
    if (auto* s = dynamic_cast<const sprite_renderer*>(c)) {
      bool icon = s->shape == sprite_shape::icon && icons_.loaded();
      items_.push_back({s->sorting_order, icon ? 0 : 1, seq, s, nullptr});
    } else if (auto* l = dynamic_cast<const line_renderer*>(c)) {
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

void world_renderer::draw(const engine& e, const camera& cam) {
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
      const vec2 d[4] = {lerp(p[0], p[1], 0.5f), lerp(p[1], p[2], 0.5f), lerp(p[2], p[3], 0.5f), lerp(p[3], p[0], 0.5f)};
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
  if (auto* a = o.get_component_in_parent<animator>()) {
    float phase = static_cast<float>(time) * 12.0f * a->speed;
    if (a->get_bool("move")) center.y += std::fabs(std::sin(phase)) * 0.06f * h;
    if (a->get_bool("attack")) w *= 1.12f, h *= 0.9f;
  }
  if (!visible(center, 0.75f * (w + h))) return;
  ++drawn_;
  vec2 half_x = rotate_degrees({w / 2, 0}, o.rotation()), half_y = rotate_degrees({0, h / 2}, o.rotation());
  bool mirror_x = (sc.x < 0) != s.flip_icon, mirror_y = sc.y < 0;
  if (mirror_x) half_x = -half_x;
  if (mirror_y) half_y = -half_y;
  const vec2 p[4] = {center - half_x + half_y, center + half_x + half_y, center + half_x - half_y,
                     center - half_x - half_y};
  color outline = times_alpha(s.outline, s.tint.a);
  if (s.shape == sprite_shape::icon) {
    const icon_entry* icon = icons_.find(s.icon);
    if (icon) {
      batch_.quad(icons_.texture(), SDL_BLENDMODE_BLEND, p, icon->outline, to_sdl(outline));
      batch_.quad(icons_.texture(), SDL_BLENDMODE_BLEND, p, icon->fill, to_sdl(s.tint));
      return;
    }
    vec2 small[4];
    grow(p, 0.8f, small);
    draw_shape(fallback_shape(s.icon), small, s.tint, outline, true);
    return;
  }
  int shape = s.shape == sprite_shape::circle ? disc : s.shape == sprite_shape::ring ? ring : square;
  draw_shape(shape, p, s.tint, outline, shape != ring);
}

void world_renderer::draw_line(const line_renderer& l, const camera& cam) {
  if (l.points.size() < 2) return;
  float ppu = canvas_height / (2 * cam.orthographic_size);
  float half = std::max(0.5f, l.width * ppu / 2);
  SDL_Color c = to_sdl(l.tint);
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
