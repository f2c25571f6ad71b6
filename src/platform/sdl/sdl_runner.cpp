/*
 * Runs an engine's frames against an SDL frontend in three ways: a paced native loop, a callback
 * the browser calls, and a fixed-step run that ends in a PNG. The two timed ways share
 * frame_seconds for the step and pump the frontend before each frame, so a close or quit ends the
 * loop before more work is done. They also catch errors from a frame and carry on.
 */
#include "platform/sdl/sdl_runner.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/sdl/frame_pacer.hpp"
#include "platform/sdl/sdl_frontend.hpp"

namespace platform::sdl {

// Divides in double, since a float would drop low digits of large tick counts. With 1000 ticks a
// second, 16 ticks give 0.016 and 500 ticks give the 0.1 cap.
float sdl_runner::frame_seconds(uint64_t elapsed, uint64_t per_second) {
  if (per_second == 0) return 0;
  return std::min(max_frame_time, static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(per_second)));
}

#ifdef __EMSCRIPTEN__
namespace {
// What the page's frame loop needs between two animation frames.
struct browser_loop {
  engine* e;
  sdl_frontend* f;
  sdl_runner::frame_error_handler on_error;
  Uint64 last;
  std::string scene;  // the scene the page was last told of
};

// The page learns which scene shows and how long each frame's work took (web_page.js keeps them
// for its status and its test).
void tell_page(browser_loop& s, double frame_ms) {
  const std::string& scene = s.e->active_scene_name();
  if (scene != s.scene) {
    s.scene = scene;
    EM_ASM({ Module.ringfallScene = UTF8ToString($0); }, scene.c_str());
  }
  EM_ASM(
      {
        if (Module.ringfallFrame) Module.ringfallFrame($0);
      },
      frame_ms);
}

void browser_frame(void* arg) {
  auto* s = static_cast<browser_loop*>(arg);
  // Cancelling stops later callbacks but does not leave this one, hence the return after the page
  // is told.
  if (!s->f->pump(*s->e) || s->e->quit_requested()) {
    emscripten_cancel_main_loop();
    EM_ASM(if (Module.onGameEnd) Module.onGameEnd(););
    return;
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  const float dt = sdl_runner::frame_seconds(now - s->last, SDL_GetPerformanceFrequency());
  // Set before the frame runs, so a frame that throws cannot lengthen the next step twice over.
  s->last = now;
  try {
    s->e->frame(dt);
  } catch (const std::exception& ex) {
    if (s->on_error) s->on_error(ex);
    else log::exception(ex.what(), "frame");
  }
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  tell_page(*s, static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 / freq);
}
}  // namespace
#endif

int sdl_runner::run(engine& e, sdl_frontend& f, int max_frames, const frame_error_handler& on_error) {
  e.set_frontend(&f);
#ifdef __EMSCRIPTEN__
  // The browser paces the frames (one an animation frame); the loop outlives this call.
  if (max_frames < 0) {
    // The state is on the heap because the callback uses it after run has returned. A rate of 0
    // selects animation frames, and the last 0 lets this call return.
    emscripten_set_main_loop_arg(browser_frame, new browser_loop{&e, &f, on_error, SDL_GetPerformanceCounter(), {}}, 0,
                                 0);
    return 0;
  }
#endif
  const uint64_t ticks = SDL_GetPerformanceFrequency();
  const double freq = static_cast<double>(ticks);
  const frame_pacer pacer(f.display_rate(), f.vsync());
  Uint64 last = SDL_GetPerformanceCounter();
  int frames = 0;
  // The limit is tested first: once it is reached, no further events are pumped.
  while ((max_frames < 0 || frames < max_frames) && f.pump(e) && !e.quit_requested()) {
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = frame_seconds(now - last, ticks);
    last = now;
    try {
      e.frame(dt);
    } catch (const std::exception& ex) {
      if (on_error) on_error(ex);
      else log::exception(ex.what(), "frame");
    }
    // A frame that threw counts too, so a limited run still ends.
    ++frames;
    const double wait = pacer.wait_after(static_cast<double>(SDL_GetPerformanceCounter() - now) / freq);
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  return frames;
}

bool sdl_runner::screenshot(engine& e, sdl_frontend& f, const std::string& path, int frames, std::string& error) {
  e.set_frontend(&f);
  // At least one frame runs, even for a count of 0 or less. Errors from a frame go to the caller
  // here.
  for (int i = 0; i < std::max(1, frames); ++i) {
    f.pump(e);
    e.frame(1.0f / 60);
  }
  return f.save_png(path, error);
}

}  // namespace platform::sdl
