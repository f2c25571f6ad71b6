// ringfall_peak_frame: the survival peak scene (peak_scene.hpp) played and drawn frame by frame in a
// window, each frame timed: the game's frame of 0.02 s, then its drawing up to the finished picture
// (one pixel read back, so no GPU process hides its share). Built for the desktop and
// for the browser (ringfall_peak.html), so the two builds' frame times can be set side by side on
// one machine. Prints one JSON line:
//   {"build":"desktop","frames":600,"frame_ms_median":..,"frame_ms_p90":..,"logic_ms_median":..,
//    "draw_ms_median":..,"monsters":..,"draw_calls":..}
// Arguments: [--frames N] [--offscreen] (the software renderer into a surface, no window).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "peak_scene.hpp"
#include "platform/sdl/sdl_frontend.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

constexpr int warm_frames = 60;

struct peak_run {
  std::unique_ptr<peak_scene> scene;
  platform::sdl::sdl_frontend frontend;
  int frames = 600;
  int done = 0;
  std::vector<double> logic, draw, whole;
};

double ms_between(Uint64 a, Uint64 b) {
  return static_cast<double>(b - a) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

std::string report(const peak_run& r) {
  char line[512];
  std::snprintf(line, sizeof line,
                "{\"build\":\"%s\",\"frames\":%d,\"frame_ms_median\":%.3f,\"frame_ms_p90\":%.3f,"
                "\"logic_ms_median\":%.3f,\"draw_ms_median\":%.3f,\"monsters\":%d,\"draw_calls\":%d}",
#ifdef __EMSCRIPTEN__
                "browser",
#else
                "desktop",
#endif
                static_cast<int>(r.whole.size()), percentile(r.whole, 0.5), percentile(r.whole, 0.9),
                percentile(r.logic, 0.5), percentile(r.draw, 0.5), r.scene->monsters_alive(),
                r.frontend.last_draw_calls());
  return line;
}

// One frame: the crowd topped up (not timed), the game's frame, its drawing. False once all are done.
bool step(peak_run& r) {
  r.frontend.pump(r.scene->world());
  r.scene->top_up();
  const Uint64 t0 = SDL_GetPerformanceCounter();
  r.scene->frame();
  const Uint64 t1 = SDL_GetPerformanceCounter();
  r.frontend.render(r.scene->world());
  r.frontend.finish_drawing();
  const Uint64 t2 = SDL_GetPerformanceCounter();
  if (r.done++ >= warm_frames) {
    r.logic.push_back(ms_between(t0, t1));
    r.draw.push_back(ms_between(t1, t2));
    r.whole.push_back(ms_between(t0, t2));
  }
  return r.done < warm_frames + r.frames;
}

#ifdef __EMSCRIPTEN__
void browser_step(void* arg) {
  auto* r = static_cast<peak_run*>(arg);
  if (step(*r)) return;
  emscripten_cancel_main_loop();
  const std::string line = report(*r);
  std::printf("%s\n", line.c_str());
  EM_ASM({ Module.ringfallPeak = JSON.parse(UTF8ToString($0)); }, line.c_str());
}
#endif

}  // namespace

int main(int argc, char** argv) {
  auto* r = new peak_run;  // in a browser it outlives main()
  platform::sdl::sdl_frontend::options o;
  o.audio = false;
  o.vsync = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) r->frames = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--offscreen") == 0) o.offscreen = true;
  }
  r->scene = std::make_unique<peak_scene>(peak_scene::options{});
  std::string error;
  if (!r->frontend.open(o, error)) {
    std::fprintf(stderr, "ringfall_peak_frame: %s\n", error.c_str());
    return 2;
  }
#ifdef __EMSCRIPTEN__
  emscripten_set_main_loop_arg(browser_step, r, 0, 0);
  return 0;
#else
  while (step(*r)) {}
  std::printf("%s\n", report(*r).c_str());
  delete r;
  return 0;
#endif
}
