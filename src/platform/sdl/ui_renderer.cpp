/*
 * Draws the widgets of the screen canvases and of the canvases placed in the world. Both paths
 * flatten the widget trees into the shared order_ and pass each object to draw_widget with a space
 * that maps its rectangle to canvas pixels; that picks the painters by the object's components.
 * Later draws cover earlier ones, so the order of calls matters: on the screen, open dropdown
 * lists wait in open_lists_ until the widgets are done, and the focus frame comes last. The
 * painters build everything from quads, one triangle and cached corner images in the batch.
 */
#include "platform/sdl/ui_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/draw_batch.hpp"
#include "platform/sdl/icon_atlas.hpp"
#include "platform/sdl/runtime_atlas.hpp"
#include "platform/sdl/sprite_cache.hpp"
#include "platform/sdl/sprite_painter.hpp"
#include "platform/sdl/text_renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"

namespace platform::sdl {
namespace {
constexpr color track_color{0.12f, 0.13f, 0.16f, 0.9f};
constexpr color fill_color{0.35f, 0.72f, 1.0f, 1};
constexpr color box_color{0.18f, 0.2f, 0.25f, 0.96f};
constexpr color row_color{0.13f, 0.14f, 0.18f, 1};
constexpr color picked_color{0.26f, 0.42f, 0.62f, 1};
// The focus has a look of its own, unlike any selection mark of the screens (gold frames, tabs and
// cards): a bright cyan frame with a dark rim inside it.
constexpr color focus_color{0.3f, 0.92f, 1.0f, 1};
constexpr color focus_rim{0.02f, 0.05f, 0.08f, 0.9f};
constexpr color icon_outline{0.08f, 0.08f, 0.1f, 1};

// `k` darkens the colour alone; the alpha has its own factor, so a pressed button stays as opaque
// as before.
color scaled(color c, float k, float alpha = 1) { return {c.r * k, c.g * k, c.b * k, c.a * alpha}; }

// How a button shows its state on its own image: darker while pressed, grey and faded when disabled.
color button_look(color c, const ui_button* b) {
  // Being disabled wins over being pressed. A tint of (0.9, 0.6, 0.3) has the mean 0.6 and so
  // becomes 0.36 in each channel, with its alpha times 0.7.
  if (!b) return c;
  if (!b->interactable) {
    float grey = (c.r + c.g + c.b) / 3;
    return {grey * 0.6f, grey * 0.6f, grey * 0.6f, c.a * 0.7f};
  }
  return b->pressed ? scaled(c, 0.7f) : c;
}

// A negative `d` grows the rectangle: -3 makes a width of 100 into 106.
rect inset(const rect& r, float d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }
}  // namespace

// Scales about the origin, then shifts. With scale 2 and offset (10, 5), the rectangle (3, 4, 20,
// 10) becomes (16, 13, 40, 20).
rect ui_renderer::to_canvas(const rect& r, const space& sp) const {
  return {sp.offset.x + r.x * sp.scale, sp.offset.y + r.y * sp.scale, r.w * sp.scale, r.h * sp.scale};
}

void ui_renderer::draw_screen(engine& e) {
  e.ui().collect_draw_order(order_);
  // Holds raw object pointers that draw_widget adds during this pass, so those of the previous
  // pass must go first.
  open_lists_.clear();
  space screen;
  for (auto* o : order_) draw_widget(*o, screen, true);
  for (auto* o : open_lists_) {
    auto* d = o->get_component<ui_dropdown>();
    draw_dropdown_list(*d, o->get_component<rect_transform>()->screen_rect(), 1);
  }
  rect focus;
  if (game_object* f = e.ui().focused(); f && e.ui().focus_rect(*f, focus)) {
    // The two frames meet without overlap: the rim covers 0 to 3 pixels outside the widget, the
    // bright frame 3 to 9.
    frame(inset(focus, -3), 3, focus_rim);
    frame(inset(focus, -9), 6, focus_color);
  }
}

void ui_renderer::draw_world(engine& e, const camera& cam) {
  std::vector<game_object*> roots;
  e.ui().collect_world_canvases(roots);
  // Canvas pixels per world unit. orthographic_size is half the visible height, so at 5 the canvas
  // height spans 10 units.
  float ppu = canvas_height / (2 * cam.orthographic_size);
  for (auto* root : roots) {
    // The canvas root's pivot sits at the root object's world position; units are world units.
    vec2 pivot{canvas_width / 2, canvas_height / 2};
    // A root without a rect_transform keeps the canvas centre as its pivot.
    if (auto* rt = root->get_component<rect_transform>()) {
      rect rr = rt->screen_rect();
      pivot = {rr.x + rr.w * rt->pivot.x, rr.y + rr.h * rt->pivot.y};
    }
    // The offset is solved from to_canvas: pivot * ppu + offset must land on the root's position
    // on the screen. The `true` marks world space, which gives texts their shadow.
    space sp{cam.world_to_screen(root->position()) - pivot * ppu, ppu, true};
    // The list is shared by all roots, but each has its own space, so it is emptied for every
    // tree.
    order_.clear();
    ui_system::collect_tree(*root, order_);
    // Lists are not deferred here, because the deferred ones are drawn by draw_screen at scale 1
    // and from the unmapped rectangle.
    for (auto* o : order_) draw_widget(*o, sp, false);
  }
}

void ui_renderer::draw_widget(game_object& o, const space& sp, bool defer_lists) {
  rect r = to_canvas(o.get_component<rect_transform>()->screen_rect(), sp);
  // The test uses the widget's own rectangle only; whatever it would draw beyond that is skipped
  // with it.
  if (r.x > canvas_width || r.y > canvas_height || r.x + r.w < 0 || r.y + r.h < 0) return;
  auto* img = o.get_component<ui_image>();
  // A disabled image counts as none, so a slider then falls back to its default colours.
  if (img && !img->enabled()) img = nullptr;
  auto* slider = o.get_component<ui_slider>();
  if (slider && slider->enabled()) draw_slider(*slider, r, img);  // the slider's image is part of its look
  else if (img) draw_image(*img, r, o.get_component<ui_button>());
  if (auto* d = o.get_component<ui_dropdown>(); d && d->enabled()) {
    draw_dropdown(*d, r, sp.scale);
    if (d->expanded) {
      // The object is stored rather than the rectangle; draw_screen looks both components up
      // again.
      if (defer_lists) open_lists_.push_back(&o);
      else draw_dropdown_list(*d, r, sp.scale);
    }
  }
  if (auto* j = o.get_component<ui_joystick>(); j && j->enabled()) draw_joystick(*j, r);
  // Text comes last so that it lies over the other parts of the same object.
  if (auto* t = o.get_component<ui_text>(); t && t->enabled()) draw_text(*t, r, sp);
}

// Rounded panels take a fifth of the shorter side as radius, but at least 4: 100 x 40 gives 8.
void ui_renderer::panel(const rect& r, image_shape shape, color c) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  if (shape == image_shape::circle)
    batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, r, shapes_.disc(), to_sdl(c));
  else if (shape == image_shape::rounded) rounded(r, std::max(4.0f, std::min(r.w, r.h) * 0.2f), c);
  else batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, r, shapes_.white(), to_sdl(c));
}

void ui_renderer::rounded(const rect& r, float radius, color c) {
  // Keeps opposite corners from overlapping. A 30 x 10 box with radius 8 gets 5, so its middle row
  // has no height and the ends become half discs.
  float k = std::min({radius, r.w / 2, r.h / 2});
  SDL_Texture* t = shapes_.texture();
  SDL_Color col = to_sdl(c);
  SDL_FRect white = shapes_.white(), d = shapes_.disc();
  // A 3x3 grid on shared edges: quarter discs in the corners, flat everywhere else.
  const float xs[4] = {r.x, r.x + k, r.x + r.w - k, r.x + r.w};
  const float ys[4] = {r.y, r.y + k, r.y + r.h - k, r.y + r.h};
  float hw = d.w / 2, hh = d.h / 2;
  for (int row = 0; row < 3; ++row)
    for (int col_i = 0; col_i < 3; ++col_i) {
      SDL_FRect src = white;
      // Quarter discs, half a texel in from the outer edges so filtering never reaches past them.
      const bool is_corner = row != 1 && col_i != 1;
      // Row 0 is the bottom row on the canvas, while the texture's rows run downwards, so it takes
      // the lower half of the disc.
      if (is_corner) src = {d.x + (col_i == 2 ? hw : 0.5f), d.y + (row == 0 ? hh : 0.5f), hw - 0.5f, hh - 0.5f};
      // Skips empty cells. Written as a negated comparison, it also skips edges that are NaN.
      if (!(xs[col_i + 1] > xs[col_i] && ys[row + 1] > ys[row])) continue;
      // When no corner image can be had, the quarter disc is drawn as a scaled quad instead.
      if (is_corner && corner(xs[col_i], ys[row], xs[col_i + 1], ys[row + 1], col_i == 2, row == 2, c)) continue;
      batch_.quad_box(t, SDL_BLENDMODE_BLEND, xs[col_i], ys[row], xs[col_i + 1], ys[row + 1], src, col);
    }
}

// A rounded corner as an image at its size on the output, its edges on the same output pixels the
// flat parts beside it use.
bool ui_renderer::corner(float x0, float y0, float x1, float y1, bool right, bool top, color c) {
  // False means nothing was drawn and the caller must draw the corner itself.
  if (!images_) return false;
  const SDL_Rect box = batch_.output_box(x0, y0, x1, y1);
  const int w = box.w, h = box.h;
  if (w < 1 || h < 1 || w > 512 || h > 512) return false;
  sprite_cache::key key;
  // The address of the shape atlas and the code tell these images from others in the cache. The
  // flags number the four corners 0 to 3, since each has its own picture.
  key.what = &shapes_;
  key.code = 100;
  key.tint = sprite_cache::pack(c.r, c.g, c.b, c.a);
  key.w = static_cast<uint16_t>(w);
  key.h = static_cast<uint16_t>(h);
  key.flags = static_cast<uint16_t>((right ? 1 : 0) | (top ? 2 : 0));
  const sprite_cache::image_data* img = images_->image(
      key, [&](uint32_t* px, int pw, int ph) { sprite_painter::quarter_disc(px, pw, ph, right, top, c); }, batch_);
  if (!img) return false;
  // Images are placed by their upper left corner, which is (x0, y1) with y growing upwards.
  batch_.image(images_->texture(), *img, {x0, y1});
  return true;
}

// The top and bottom strips take the full width and the sides only fit between them. No pixel is
// covered twice, which would show as darker corners in a translucent colour such as focus_rim.
void ui_renderer::frame(const rect& r, float th, color c) {
  SDL_Texture* t = shapes_.texture();
  SDL_Color col = to_sdl(c);
  SDL_FRect w = shapes_.white();
  float x0 = r.x, x1 = r.x + th, x2 = r.x + r.w - th, x3 = r.x + r.w;
  float y0 = r.y, y1 = r.y + th, y2 = r.y + r.h - th, y3 = r.y + r.h;
  batch_.quad_box(t, SDL_BLENDMODE_BLEND, x0, y2, x3, y3, w, col);
  batch_.quad_box(t, SDL_BLENDMODE_BLEND, x0, y0, x3, y1, w, col);
  batch_.quad_box(t, SDL_BLENDMODE_BLEND, x0, y1, x1, y2, w, col);
  batch_.quad_box(t, SDL_BLENDMODE_BLEND, x2, y1, x3, y2, w, col);
}

// Uses the largest centred square. `fill` cuts the box and the source by the same share, so the
// icon is revealed from the left and not squeezed.
void ui_renderer::icon(const std::string& name, const rect& r, color tint, float fill) {
  float side = std::min(r.w, r.h);
  rect box{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side * fill, side};
  const icon_entry* e = icons_.find(name);
  // An unknown name shows as a disc in the tint, cut by `fill` in the same way.
  if (!e) {
    batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, box,
                     {shapes_.disc().x, shapes_.disc().y, shapes_.disc().w * fill, shapes_.disc().h}, to_sdl(tint));
    return;
  }
  SDL_FRect o = e->outline, f = e->fill;
  o.w *= fill;
  f.w *= fill;
  // The outline goes under the silhouette and takes the tint's alpha, so both fade together.
  batch_.quad_rect(icons_.texture(), SDL_BLENDMODE_BLEND, box, o,
                   to_sdl({icon_outline.r, icon_outline.g, icon_outline.b, tint.a}));
  batch_.quad_rect(icons_.texture(), SDL_BLENDMODE_BLEND, box, f, to_sdl(tint));
}

void ui_renderer::draw_image(const ui_image& img, const rect& r, const ui_button* button) {
  color c = button_look(img.tint, button);
  float fill = std::clamp(img.fill_amount, 0.0f, 1.0f);
  if (fill <= 0) return;
  if (img.shape == image_shape::icon) return icon(img.icon, r, c, fill);
  rect part{r.x, r.y, r.w * fill, r.h};
  if (img.shape == image_shape::circle && fill < 1) {
    // A partly filled circle needs its source cut as well; panel would squeeze the whole disc into
    // the narrower box.
    SDL_FRect d = shapes_.disc();
    d.w *= fill;
    batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, part, d, to_sdl(c));
    return;
  }
  panel(part, img.shape, c);
}

void ui_renderer::draw_slider(const ui_slider& s, const rect& r, const ui_image* img) {
  // Clamped so that the filled part and the knob stay on the track.
  float n = std::clamp(s.normalized(), 0.0f, 1.0f);
  // A slider that takes no input is shown as a bar without a knob, not as a greyed control.
  if (!s.interactable) {
    // A bar (health, experience): the full rectangle, filled from the left in the image's colour.
    image_shape shape = img ? img->shape : image_shape::rect;
    panel(r, shape, track_color);
    if (n > 0) panel({r.x, r.y, r.w * n, r.h}, shape, img ? img->tint : fill_color);
    return;
  }
  // A control: a track (the image's colour when it has one), the filled part and a knob.
  float th = std::max(4.0f, r.h * 0.36f);
  // The track is centred in the rectangle. A height of 40 gives a track of 14.4 and a knob of 36.
  rect track{r.x, r.y + (r.h - th) / 2, r.w, th};
  rounded(track, th / 2, img ? img->tint : track_color);
  if (n > 0) rounded({track.x, track.y, track.w * n, track.h}, th / 2, fill_color);
  float knob = std::max(th * 1.4f, r.h * 0.9f);
  // Centred on the end of the filled part, so at 0 and 1 half the knob lies beyond the rectangle.
  rect handle{r.x + r.w * n - knob / 2, r.y + (r.h - knob) / 2, knob, knob};
  // A dark disc 2 pixels larger on each side, drawn first, leaves a rim around the knob.
  batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, inset(handle, -2), shapes_.disc(), to_sdl(track_color));
  batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, handle, shapes_.disc(), to_sdl({0.95f, 0.95f, 0.95f, 1}));
}

void ui_renderer::draw_dropdown(const ui_dropdown& d, const rect& r, float scale) {
  rounded(r, std::min(r.h * 0.2f, 14 * scale), scaled(box_color, d.interactable ? 1.0f : 0.6f));
  float pad = r.h * 0.25f;
  float a = r.h * 0.18f;
  // Centre of the arrow: `a` is half its width, and its right edge keeps `pad` from the box's
  // edge.
  vec2 c{r.x + r.w - pad - a, r.y + r.h / 2};
  const vec2 tri[3] = {c + vec2{-a, a * 0.6f}, c + vec2{a, a * 0.6f}, c + vec2{0, -a * 0.7f}};
  batch_.triangle(shapes_.texture(), tri, shapes_.white_texel(), {235, 235, 240, 255});
  int v = d.value();
  // Without a valid choice, which includes an empty option list, only the box and its arrow show.
  if (v < 0 || v >= static_cast<int>(d.options.size())) return;
  text_style st{std::min(36 * scale, r.h * 0.5f), {1, 1, 1, 1}, text_align::left, false, false};
  // The width leaves room for a pad on the left, one on each side of the arrow and the arrow
  // itself. A box of 200 x 40 has pads of 10 and an arrow of 14.4, so the text gets 155.6.
  text_.draw(d.options[static_cast<size_t>(v)], {r.x + pad, r.y, r.w - 3 * pad - 2 * a, r.h}, st);
}

void ui_renderer::draw_dropdown_list(const ui_dropdown& d, const rect& r, float scale) {
  float row = d.option_height * scale;
  for (size_t i = 0; i < d.options.size(); ++i) {
    // Rows hang down from the box's bottom edge: with r.y 500 and rows of 60, the first spans 440
    // to 500 and the second 380 to 440.
    rect cell{r.x, r.y - row * static_cast<float>(i + 1), r.w, row};
    bool picked = static_cast<int>(i) == d.value();
    batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, cell, shapes_.white(),
                     to_sdl(picked ? picked_color : row_color));
    text_style st{std::min(36 * scale, row * 0.5f), {1, 1, 1, 1}, text_align::left, false, false};
    text_.draw(d.options[i], {cell.x + row * 0.3f, cell.y, cell.w - row * 0.6f, cell.h}, st);
  }
}

void ui_renderer::draw_joystick(const ui_joystick& j, const rect& r) {
  float side = std::min(r.w, r.h);
  vec2 c = r.center();
  rect base{c.x - side / 2, c.y - side / 2, side, side};
  batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, base, shapes_.disc(), to_sdl({1, 1, 1, 0.14f}));
  batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, base, shapes_.ring(), to_sdl({1, 1, 1, 0.35f}));
  float knob = side * 0.42f;
  // At a direction of length 1 the knob's centre is 0.29 of the side away from the middle; with
  // its radius of 0.21 it just touches the edge of the base.
  vec2 k = c + j.direction * (side * 0.29f);
  rect kr{k.x - knob / 2, k.y - knob / 2, knob, knob};
  batch_.quad_rect(shapes_.texture(), SDL_BLENDMODE_BLEND, kr, shapes_.disc(),
                   to_sdl({1, 1, 1, j.is_use_handel ? 0.8f : 0.45f}));
}

void ui_renderer::draw_text(const ui_text& t, const rect& r, const space& sp) {
  // The sizes are scaled here because `r` has already been mapped. A minimum of 0 turns fitting
  // off in the text renderer, and std::min keeps the minimum from exceeding the font size.
  text_style st{t.font_size * sp.scale,
                t.tint,
                t.align,
                true,
                sp.world,
                t.outline,
                t.best_fit ? std::min(t.min_font_size, t.font_size) * sp.scale : 0};
  text_.draw(t.text, r, st);
}

}  // namespace platform::sdl
