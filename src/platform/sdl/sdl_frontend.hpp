#pragma once
#include <SDL.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/frontend.hpp"
#include "platform/sdl/audio_player.hpp"
#include "platform/sdl/draw_batch.hpp"
#include "platform/sdl/glyph_cache.hpp"
#include "platform/sdl/icon_atlas.hpp"
#include "platform/sdl/input_mapper.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/light_layer.hpp"
#include "platform/sdl/pad_feed.hpp"
#include "platform/sdl/runtime_atlas.hpp"
#include "platform/sdl/sprite_cache.hpp"
#include "platform/sdl/text_renderer.hpp"
#include "platform/sdl/ui_renderer.hpp"
#include "platform/sdl/world_renderer.hpp"

namespace platform::sdl {

// The desktop backend: a resizable window (or an offscreen surface for screenshots) showing the
// 1920x1080 canvas letterboxed, input from keyboard, mouse, touch and gamepads, and audio.
//
//   sdl_frontend f;
//   if (!f.open({}, error)) ...;
//   world.set_frontend(&f);
//   while (f.pump(world)) world.frame(dt);   // or f.run_loop(world)
class sdl_frontend : public platform::frontend {
 public:
  struct options {
    bool fullscreen = false;         // desktop-sized borderless window; F11 toggles
    bool touch = false;              // phone controls: mouse and fingers become touches, is_android()
    bool offscreen = false;          // software rendering into a surface, no window or display needed
    int width = 1280, height = 720;  // window or surface size in pixels
    bool vsync = true;
    bool audio = true;
    std::string atlas_dir;      // icon atlas folder; empty searches the build folder and beside the executable
    bool sprite_images = true;  // sprites and glyphs drawn once at their exact size and copied (else quads)
    std::string title = "ringfall";
    std::string pad_feed;  // a file whose lines play a virtual gamepad (pad_feed); empty for none
  };

  sdl_frontend();
  ~sdl_frontend() override;
  sdl_frontend(const sdl_frontend&) = delete;
  sdl_frontend& operator=(const sdl_frontend&) = delete;

  bool open(const options& o, std::string& error);
  void close();
  bool is_open() const { return renderer_ != nullptr; }
  // Handles pending events; false once the window was closed.
  bool pump(engine& e);
  void render(engine& e) override;
  void sample_input(engine& e, input_state& in) override;
  // Runs the real-time loop (sdl_runner) until the window closes or the game quits; exit code 0.
  // An error out of a frame goes to `on_error` (without one: the log) and the loop goes on.
  int run_loop(engine& e, const std::function<void(const std::exception&)>& on_error = {});
  // True where run_loop returns while the game goes on (a browser page runs its frames): the engine
  // and this frontend must then outlive the caller.
  static bool loop_outlives_caller();
  // The last rendered frame as a PNG (offscreen: the surface; a window: read back from the screen).
  bool save_png(const std::string& path, std::string& error);
  // Waits until the last rendered frame is really drawn (one pixel read back), so a timing of the
  // drawing holds the work a GPU driver or a browser's GPU process would do later.
  void finish_drawing();

  int last_draw_calls() const { return draw_calls_; }
  int last_world_items() const { return world_ ? world_->drawn_last_frame() : 0; }
  bool icons_loaded() const { return icons_.loaded(); }
  bool audio_open() const { return audio_.is_open(); }
  bool dark_map_drawn() const { return lights_.active_last_frame(); }
  bool vsync() const { return vsync_; }
  // Refresh rate of the window's display in Hz; 0 when unknown (offscreen, or the driver does not say).
  int display_rate() const;
  // Whether a window can be shown: false when SDL found no display and fell back to a driver that
  // draws nowhere (offscreen, dummy) without being asked for it through SDL_VIDEODRIVER.
  static bool display_available(std::string& why);
  // Whether the window is on screen (shown by the display, not minimized); false offscreen.
  bool window_shown() const;
  // Called after each frame is presented (the window start's check that it is on screen).
  std::function<void()> after_present;
  bool fullscreen() const override { return fullscreen_; }
  void set_fullscreen(bool on) override;
  letterbox view() const;
  const audio_player& audio() const { return audio_; }
  const glyph_cache& glyphs() const { return glyphs_; }
  // Credit line of the icon set for the settings screen (empty when the atlas was not built).
  static std::string credits();

 private:
  bool open_output(std::string& error);
  bool open_text(std::string& error);
  void poll_events();
  input_mapper::mapping event_mapping() const;
  void draw_background(engine& e, const letterbox& lb, color level);
  options options_;
  uint32_t subsystems_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  bool fullscreen_ = false;
  bool quit_ = false;
  int draw_calls_ = 0;
  runtime_atlas shapes_;
  sprite_cache images_;
  icon_atlas icons_;
  glyph_cache glyphs_;
  draw_batch batch_;
  light_layer lights_;
  input_mapper input_;
  pad_feed feed_;
  audio_player audio_;
  std::unique_ptr<text_renderer> text_;
  std::unique_ptr<world_renderer> world_;
  std::unique_ptr<ui_renderer> ui_;
};

}  // namespace platform::sdl
