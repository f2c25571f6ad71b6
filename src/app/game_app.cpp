#include "app/game_app.hpp"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/asset_check.hpp"
#include "app/autoplay_runner.hpp"
#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/headless/automation_console.hpp"
#include "platform/log.hpp"
#include "save/data_folder_lock.hpp"
#include "save/player_data.hpp"
#include "save/save_dump_command.hpp"
#include "save/save_recovery.hpp"
#include "save/w_data.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"

#if RINGFALL_HAVE_SDL
#include "platform/sdl/sdl_frontend.hpp"
#include "platform/sdl/start_watchdog.hpp"
#endif

using namespace platform;

namespace {

// Moves damaged saves aside; the notices are for the player once the first scene can show them.
std::vector<std::string> recover_saves() {
  try {
    // A failure here is logged and the game starts without notices.
    return save_recovery::check_at_startup();
  } catch (const std::exception& e) {
    log::error(e.what());
    return {};
  }
}

// One notice for all files moved aside, so a second one does not hide the first.
void show_recovery_notices(const std::vector<std::string>& notices) {
  if (notices.empty()) return;
  std::string text;
  for (auto& n : notices) {
    log::warning(n);
    if (!text.empty()) text += '\n';
    text += local_manager::pick(n, save_recovery::in_english(n));
  }
  data_transform::global_tips(text);
}

// Headless runs have no notice panel: the player running them reads stderr.
void report_recovery(std::ostream& err) {
  for (auto& n : recover_saves()) err << "ringfall: " << n << "\n";
}

#if RINGFALL_HAVE_SDL
// A side of a console screenshot in pixels (a window as small as a phone's or as large as a 4K screen).
int picture_side(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < 64 || v > 4096)
    throw std::runtime_error("'" + s + "' is not a picture size from 64 to 4096");
  return v;
}
#endif

#if RINGFALL_HAVE_SDL
// Seconds a window start may take before the game gives up on the display (the first frame
// normally shows in well under one).
constexpr double window_start_seconds = 8;
constexpr const char* headless_hint =
    "run it headless: ringfall --headless --autoplay, --headless --script FILE, or --screenshot FILE.png "
    "(SDL_VIDEODRIVER=offscreen forces a window without a display)";
#endif

nlohmann::ordered_json saves_json() {
  nlohmann::ordered_json j;
  j["playerdata"] = player_data::load();
  j["wdata"] = w_data::load();
  return j;
}

}  // namespace

void game_app::apply_settings(const command_line& c) {
  // Starts from the current settings, so fields without a switch keep their values.
  app_settings s = settings();
  s.touch = c.touch;
  s.debug_keys = c.debug;
  s.defense_open = c.defense_open;
#ifndef NDEBUG
  s.debug_build = true;
#endif
  set_settings(s);
  // This must come before the lock and any save access, since both find their folder through this
  // path.
  if (c.data_dir) files::set_persistent_data_path(*c.data_dir);
}

bool game_app::needs_lock(const command_line& c) {
  if (!files::data_folder_needs_lock()) return false;
  switch (c.run) {
    case command_line::mode::help: return false;
    // The dump only reads, and every save is replaced whole by a rename: it may look while the game runs.
    case command_line::mode::save_dump: return false;
    // Without --data-dir the runs play in a fresh temporary folder of their own.
    case command_line::mode::autoplay: return c.data_dir.has_value();
    case command_line::mode::script:
    case command_line::mode::screenshot:
    case command_line::mode::play: return true;
  }
  return true;
}

// Returns false only when another copy holds the folder, the one case that stops the start.
bool game_app::lock_data_folder(data_folder_lock& lock) {
  const std::filesystem::path folder = files::persistent_data_path();
  std::string why;
  switch (lock.acquire(folder, why)) {
    case data_folder_lock::result::held: return true;
    case data_folder_lock::result::in_use:
      std::cerr << "ringfall: the data folder " << folder.string() << " is in use by another copy of the game\n";
      return false;
    case data_folder_lock::result::unavailable:
      // Nothing can be written there either; the saves say so when they fail.
      log::warning("no lock on the data folder: " + why);
      return true;
  }
  return true;
}

// Returns the error text, or an empty string when the run may go on. Standard input, named "-",
// cannot be checked ahead, and other modes have no script.
std::string game_app::check_script(const command_line& c) {
  if (c.run != command_line::mode::script || c.script_file == "-") return {};
  std::error_code ec;
  // Tested first because on some platforms a folder opens as a stream without an error. With ec
  // the call does not throw: a path that cannot be examined counts as no folder and falls through
  // to the read test.
  if (std::filesystem::is_directory(c.script_file, ec))
    return "--script " + c.script_file + " is a folder, not a script";
  if (!std::ifstream(c.script_file)) return "cannot read script " + c.script_file;
  return {};
}

int game_app::run(const command_line& c) {
  apply_settings(c);
  // Done before the lock, so a mistyped script name is reported without touching the data folder.
  if (const std::string e = check_script(c); !e.empty()) {
    std::cerr << "ringfall: " << e << "\n";
    return 2;
  }
  data_folder_lock lock;
  if (needs_lock(c) && !lock_data_folder(lock)) return 2;
  // Help and the save dump build no scene, so they work even when assets are missing.
  if (c.run != command_line::mode::help && c.run != command_line::mode::save_dump) {
    const std::string problem = asset_check::first_problem();
    if (!problem.empty()) {
      std::cerr << "ringfall: " << problem << "\n";
      return 2;
    }
  }
  switch (c.run) {
    case command_line::mode::help: std::cout << command_line::help_text(); return 0;
    case command_line::mode::save_dump: return save_dump_command::save_dump(std::cout, std::cerr);
    case command_line::mode::autoplay:
      // Only a folder named by the player can hold saves worth recovering; a fresh temporary one
      // is empty.
      if (c.data_dir) report_recovery(std::cerr);
      return autoplay_runner::run(c, std::cout, std::cerr);
    case command_line::mode::script: return run_script(c);
    case command_line::mode::screenshot: return run_screenshot(c);
    case command_line::mode::play: return run_window(c);
  }
  return 0;
}

int game_app::run_script(const command_line& c) {
  log::set_echo(true);
  // Kept until the first scene is loaded, because the notices are shown through the game's own
  // panel.
  auto notices = recover_saves();
  engine world(c.seed);
  if (c.touch) world.input().android = true;
  register_all_scenes(world);
  automation_console console(world);
  console.add_command("save", [](const std::vector<std::string>&) {
    nlohmann::ordered_json r;
    r["saves"] = saves_json();
    return r;
  });
#if RINGFALL_HAVE_SDL
  // One offscreen frontend serves all screenshot commands of the script. It is opened at the first
  // of them, so a script that takes no picture never needs it.
  sdl::sdl_frontend shots;
  sdl::sdl_frontend::options shot_size;
  shot_size.offscreen = true;
  bool shots_open = false;
  console.add_command("screenshot", [&](const std::vector<std::string>& a) {
    if (a.size() != 1 && a.size() != 3) throw std::runtime_error("usage: screenshot FILE [WIDTH HEIGHT]");
    sdl::sdl_frontend::options o = shot_size;
    if (a.size() == 3) {
      o.width = picture_side(a[1]);
      o.height = picture_side(a[2]);
    } else {
      // No size means 1280 by 720, not the size used last.
      o.width = 1280, o.height = 720;
    }
    std::string err;
    // The size is fixed at opening, so another size needs a close and reopen: after "a.png 800
    // 600", a plain "b.png" reopens at 1280 by 720, and a further plain one reuses that.
    if (shots_open && (o.width != shot_size.width || o.height != shot_size.height)) {
      shots.close();
      shots_open = false;
    }
    if (!shots_open) {
      // On failure shots_open stays false, so the next screenshot command tries to open again.
      if (!shots.open(o, err)) throw std::runtime_error(err);
      shot_size = o;
      shots_open = true;
    }
    shots.render(world);
    if (!shots.save_png(a[0], err)) throw std::runtime_error(err);
    nlohmann::ordered_json r;
    r["file"] = a[0];
    return r;
  });
#endif
  // The first registered scene is the start scene, so the scenes must be registered before this.
  world.load_scene_now(world.scenes().front().name);
  show_recovery_notices(notices);
  int failures;
  if (c.script_file == "-") {
    failures = console.run(std::cin, std::cout);
  } else {
    std::ifstream in(c.script_file);
    // The file was readable at the early check but may have gone since.
    if (!in) {
      std::cerr << "ringfall: cannot read script " << c.script_file << "\n";
      return 2;
    }
    failures = console.run(in, std::cout);
  }
  return failures == 0 ? 0 : 1;
}

int game_app::run_screenshot(const command_line& c) {
  // A scene that does not exist is a command-line error in every build.
  engine world(c.seed);
  register_all_scenes(world);
  std::string scene = world.scenes().front().name;
  if (!c.scene.empty()) {
    try {
      // Resolves the name given on the command line; an unknown one arrives as invalid_argument
      // and ends the run before any save is touched.
      scene = platform::automation_console::scene_named(world, c.scene);
    } catch (const std::invalid_argument& e) {
      std::cerr << "ringfall: --scene: " << e.what() << "\n";
      return 2;
    }
  }
#if RINGFALL_HAVE_SDL
  auto notices = recover_saves();
  sdl::sdl_frontend f;
  sdl::sdl_frontend::options o;
  o.offscreen = true;
  o.touch = c.touch;
  std::string err;
  if (!f.open(o, err)) {
    std::cerr << "ringfall: " << err << "\n";
    return 1;
  }
  world.load_scene_now(scene);
  show_recovery_notices(notices);
  world.set_frontend(&f);
  try {
    // Each frame advances the game by a fixed 1/60 second however long it really takes, so the
    // default 30 frames show the scene after half a second. With 0 frames the picture shows it as
    // just loaded.
    for (int i = 0; i < c.frames; ++i) world.frame(1.0f / 60);
  } catch (const std::exception& e) {
    std::cerr << "ringfall: " << e.what() << "\n";
    return 2;
  }
  // Drawn once more after the last frame, so the saved picture holds the final state.
  f.render(world);
  if (!f.save_png(c.screenshot_file, err)) {
    std::cerr << "ringfall: " << err << "\n";
    return 1;
  }
  std::cout << c.screenshot_file << "\n";
  return 0;
#else
  std::cerr << "ringfall: this build has no SDL frontend\n";
  return 1;
#endif
}

// Handler for an exception thrown in a frame of the window run: it logs the error, tells the
// player and goes back to the menu, so that one broken scene does not close the game.
void game_app::frame_failed(engine& world, const std::exception& e) {
  log::exception(e.what(), "frame");
  data_transform::global_tips(local_manager::pick("出错了：", "Something went wrong: ") + e.what());
  // A scene that could not be built leaves nothing to play: back to the menu, which the player
  // can always use (unless the menu itself is what failed).
  if (world.active_scene_name() != menu_scene && world.has_scene(menu_scene)) world.load_scene(menu_scene);
}

int game_app::run_window(const command_line& c) {
#if RINGFALL_HAVE_SDL
  // Whatever the display does (a connection it never answers, a window it never maps), the player
  // sees the window or one line within ten seconds.
  const char* display = std::getenv("DISPLAY");
  sdl::start_watchdog watchdog(window_start_seconds,
                               std::string("ringfall: the display") + (display ? std::string(" ") + display : "") +
                                   " did not show the game window within " +
                                   std::to_string(static_cast<int>(window_start_seconds)) + " s; " + headless_hint);
  std::string why;
  if (!sdl::sdl_frontend::display_available(why)) {
    std::cerr << "ringfall: no display to open the game window on (" << why << "); " << headless_hint << "\n";
    return 2;
  }
  auto notices = recover_saves();
  // On the heap: in a browser the frame loop goes on after this function was left.
  auto world_ptr = std::make_unique<engine>(c.seed_given ? c.seed : static_cast<uint64_t>(std::time(nullptr)));
  auto frontend_ptr = std::make_unique<sdl::sdl_frontend>();
  engine& world = *world_ptr;
  sdl::sdl_frontend& f = *frontend_ptr;
  if (c.touch) world.input().android = true;
  register_all_scenes(world);
  sdl::sdl_frontend::options o;
  o.fullscreen = c.fullscreen;
  o.touch = c.touch;
  // A play without a device drives a virtual gamepad from a file (tools/gamepad_play.sh).
  if (const char* feed = std::getenv("RINGFALL_PAD_FEED")) o.pad_feed = feed;
  std::string err;
  if (!f.open(o, err)) {
    std::cerr << "ringfall: " << err << "\n";
    return 2;
  }
  world.set_frontend(&f);
  f.after_present = [&f, &watchdog] {
    if (f.window_shown()) watchdog.disarm();
  };
  world.load_scene_now(world.scenes().front().name);
  show_recovery_notices(notices);
  engine* w = world_ptr.get();
  const int code = f.run_loop(world, [w](const std::exception& e) { frame_failed(*w, e); });
  if (f.loop_outlives_caller()) {  // the page's frame loop owns them now
    world_ptr.release();
    frontend_ptr.release();
  }
  return code;
#else
  (void)c;
  std::cerr << "ringfall: this build has no SDL frontend\n";
  return 1;
#endif
}
