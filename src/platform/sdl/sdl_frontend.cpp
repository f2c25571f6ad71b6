/*
 * Owns the SDL subsystems, the window or offscreen surface, the renderer and the textures made
 * with it, and runs each frame through them. open builds these in order of dependence and calls
 * close when a step fails. Events go from poll_events to the input mapper, which gathers them
 * until sample_input hands them to the engine. render draws background, world, light map and UI,
 * sharing one batch, then presents and updates the audio.
 */
#include "platform/sdl/sdl_frontend.hpp"

#include <SDL_image.h>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/sdl/font_locator.hpp"
#include "platform/sdl/sdl_runner.hpp"
#include "platform/ui_system.hpp"

namespace platform::sdl {
namespace {
constexpr color no_camera_background{0.05f, 0.05f, 0.06f, 1};

}  // namespace

sdl_frontend::sdl_frontend() = default;

sdl_frontend::~sdl_frontend() { close(); }

std::string sdl_frontend::credits() { return icon_atlas::credits(); }

// Once SDL has started, each failing return goes through close, so a failed open leaves nothing
// half built. Opening again first closes what was open.
bool sdl_frontend::open(const options& o, std::string& error) {
  close();
  options_ = o;
  quit_ = false;
  input_.set_touch_mode(o.touch);
  // In touch mode the input mapper takes fingers directly; SDL's mouse events made from them would
  // count each finger twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, o.touch ? "0" : "1");
  // SDL reads this hint when a texture is created, so it has to be set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  uint32_t want = SDL_INIT_EVENTS | (o.offscreen ? 0u : static_cast<uint32_t>(SDL_INIT_VIDEO));
  if (SDL_InitSubSystem(want) != 0) {
    error = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  subsystems_ = want;
  // A failure here is tolerated: open goes on without gamepads, and subsystems_ records only what
  // started, which is what close quits.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystems_ |= SDL_INIT_GAMECONTROLLER;
  if (!open_text(error) || !open_output(error)) {
    close();
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  if (!shapes_.create(renderer_)) {
    error = std::string("cannot create textures: ") + SDL_GetError();
    close();
    return false;
  }
  icons_.load(renderer_, icon_atlas::search_dirs(o.atlas_dir));
  text_ = std::make_unique<text_renderer>(glyphs_, shapes_, batch_);
  world_ = std::make_unique<world_renderer>(batch_, icons_, shapes_);
  ui_ = std::make_unique<ui_renderer>(batch_, shapes_, icons_, *text_);
  if (o.sprite_images && images_.create(renderer_)) {
    world_->use_images(&images_);
    text_->use_images(&images_);
    ui_->use_images(&images_);
  }
  if (o.audio) audio_.open();
  if (!o.pad_feed.empty() && !feed_.open(o.pad_feed, error)) {
    close();
    return false;
  }
  return true;
}

bool sdl_frontend::open_text(std::string& error) {
  font_file f;
  if (!font_locator::find_cjk(f, error)) return false;
  return glyphs_.open(f, error);
}

bool sdl_frontend::open_output(std::string& error) {
  // Sizes under 16, zero and negative ones included, become 16 before SDL sees them.
  int w = std::max(16, options_.width), h = std::max(16, options_.height);
  if (options_.offscreen) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  } else {
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window_) {
      SDL_SetWindowMinimumSize(window_, 320, 180);
      Uint32 rf =
          SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      renderer_ = SDL_CreateRenderer(window_, -1, rf);
      // Without an accelerated renderer the window falls back to software, created without the
      // vsync flag; vsync_ is therefore read from the renderer below, not from options_.
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    fullscreen_ = options_.fullscreen;
  }
  if (!renderer_) {
    error = std::string(options_.offscreen ? "cannot create the offscreen renderer: " : "cannot open the window: ") +
            SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  log::info(std::string("renderer: ") + info.name + (vsync_ ? " (vsync)" : ""));
  return true;
}

// Works on a half-opened or closed frontend, since the pointers and subsystems_ are zeroed once
// released. The order matters: the text, world and UI renderers go before the caches they were
// built from, textures before the SDL renderer that owns them, that before its window or surface,
// and the subsystems last.
void sdl_frontend::close() {
  audio_.close();
  ui_.reset();
  world_.reset();
  text_.reset();
  lights_.release();
  images_.destroy();
  icons_.unload();
  shapes_.destroy();
  glyphs_.close();
  feed_.close();
  input_.close_pads();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  window_ = nullptr;
  surface_ = nullptr;
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
  subsystems_ = 0;
}

letterbox sdl_frontend::view() const {
  int w = options_.width, h = options_.height;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return letterbox::fit(w, h);
}

// Mouse events come in window units, drawing is in output pixels, and on a high-DPI display the
// two differ. A 1280x720 window with a 2560x1440 output gives to_output (2, 2), so a click at
// (100, 50) is output pixel (200, 100). Offscreen there is no window and to_output stays (1, 1).
input_mapper::mapping sdl_frontend::event_mapping() const {
  input_mapper::mapping m;
  int ow = options_.width, oh = options_.height;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  m.lb = letterbox::fit(ow, oh);
  m.output_size = {static_cast<float>(ow), static_cast<float>(oh)};
  if (window_) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    m.to_output = {static_cast<float>(ow) / static_cast<float>(std::max(1, ww)),
                   static_cast<float>(oh) / static_cast<float>(std::max(1, wh))};
  }
  return m;
}

void sdl_frontend::set_fullscreen(bool on) {
  if (!window_) return;
  // fullscreen_ follows only a switch SDL accepted, so the next F11 toggles from the real state.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void sdl_frontend::poll_events() {
  if (!subsystems_) return;
  feed_.poll();
  SDL_Event ev;
  input_mapper::mapping m = event_mapping();
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT || (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE)) quit_ = true;
    // Key repeats are skipped so that holding F11 toggles once.
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) set_fullscreen(!fullscreen_);
    // The mapping is renewed before the event is handled, so later events in the same pass use the
    // new size.
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m = event_mapping();
    input_.handle(ev, m);
  }
}

bool sdl_frontend::pump(engine&) {
  poll_events();
  return !quit_;
}

void sdl_frontend::sample_input(engine&, input_state& in) {
  poll_events();
  input_.apply(in);
  in.android = options_.touch;
}

void sdl_frontend::draw_background(engine& e, const letterbox& lb, color level) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Rect view = to_pixels(lb);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Black bars round the picture; a picture that fills the output leaves nothing to clear.
  if (view.x > 0 || view.y > 0 || view.w < ow || view.h < oh) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    batch_.count_call();
  }
  camera* cam = e.main_camera();
  color back = cam ? cam->background : no_camera_background;
  // With a flat dark map the background has to darken along with the world: a red of 0.2 at level
  // 0.5 becomes 0.1. The fallback colour is left as it is.
  if (cam) back = {back.r * level.r, back.g * level.g, back.b * level.b, back.a};
  SDL_Color bg = to_sdl(back);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(renderer_, &view);
  batch_.count_call();
  // Clips what follows to the canvas so that it does not spill into the bars; render lifts the
  // clip again before presenting.
  SDL_RenderSetClipRect(renderer_, &view);
}

void sdl_frontend::render(engine& e) {
  if (!renderer_) return;
  batch_.reset_count();
  batch_.begin(renderer_);
  // Offscreen, the batch copies the sprite images into the surface itself (the fastest way).
  batch_.set_target(surface_ && (surface_->format->format == SDL_PIXELFORMAT_ARGB8888) ? surface_ : nullptr);
  batch_.set_flat_source(shapes_.texture(), shapes_.white());
  letterbox lb = view();
  batch_.set_transform(lb);
  const color level = lights_.world_level(e);
  draw_background(e, lb, level);
  e.ui().layout();
  if (camera* cam = e.main_camera()) {
    world_->draw(e, *cam, level);
    // The light map goes over the finished world but under both UI passes, so it does not darken
    // the UI.
    lights_.draw(renderer_, batch_, shapes_, e, *cam);
    ui_->draw_world(e, *cam);
  }
  ui_->draw_screen(e);
  // Draws still held by the batch must reach the renderer before the present, and before the draw
  // calls are read.
  batch_.flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderPresent(renderer_);
  if (after_present) after_present();
  draw_calls_ = batch_.draw_calls();
  audio_.update(e);
}

bool sdl_frontend::window_shown() const {
  if (!window_) return false;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

int sdl_frontend::display_rate() const {
  if (!window_) return 0;
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool sdl_frontend::display_available(std::string& why) {
  auto set = [](const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
  };
  if (set("SDL_VIDEODRIVER")) return true;  // the caller chose the driver
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  // Only the kind of display the environment names is asked for: the other drivers would probe
  // (and print their complaints). Without an X or Wayland display only the console's own is left.
  if (set("DISPLAY") && !set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  else if (set("WAYLAND_DISPLAY") && !set("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  else if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
  // A trial start, undone below. The driver hint set above stays in force, so a later open asks
  // for the same driver.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set and there is no console display";
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) why = SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL_VIDEODRIVER was not set if control gets here, so one of these names means SDL chose it by
  // itself.
  if (name == "offscreen" || name == "dummy" || name.empty()) {
    why = "SDL fell back to its '" + name + "' video driver";
    return false;
  }
  return true;
}

int sdl_frontend::run_loop(engine& e, const std::function<void(const std::exception&)>& on_error) {
  sdl_runner::run(e, *this, -1, on_error);
  return 0;
}

void sdl_frontend::finish_drawing() {
  if (!renderer_) return;
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

bool sdl_frontend::loop_outlives_caller() { return sdl_runner::loop_outlives_caller; }

bool sdl_frontend::save_png(const std::string& path, std::string& error) {
  if (!renderer_) {
    error = "nothing to save: the frontend is not open";
    return false;
  }
  SDL_Surface* shot = surface_;
  if (!shot) {  // a window: read back what the renderer shows
    letterbox lb = view();
    // The bars are equal on both sides, so the canvas plus twice its offset is the output: at
    // 1280x800 the canvas is 720 high at y = 40, and 720 + 2 * 40 = 800. Adding 0.5 rounds instead
    // of cutting off.
    int w = static_cast<int>(lb.w + 2 * lb.x + 0.5f), h = static_cast<int>(lb.h + 2 * lb.y + 0.5f);
    shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
      error = std::string("cannot read the screen: ") + SDL_GetError();
      if (shot) SDL_FreeSurface(shot);
      return false;
    }
  }
  bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
  // surface_ belongs to the frontend and is still drawn to; only the copy made for a window is
  // freed.
  if (shot != surface_) SDL_FreeSurface(shot);
  return ok;
}

}  // namespace platform::sdl
