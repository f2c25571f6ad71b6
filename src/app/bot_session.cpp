/*
 * Sets up the process for a bot job and saves pictures of the world without a window. The set-up
 * has to come before the save files are first used, since it may move their folder.
 */
#include "app/bot_session.hpp"

#include "platform/app_settings.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

#if RINGFALL_HAVE_SDL
#include "platform/sdl/sdl_frontend.hpp"
#endif

using namespace platform;

std::unique_ptr<temp_folder> bot_session::prepare(const command_line& c) {
  app_settings s = settings();
  s.fangchenmi_is_test = true;
  set_settings(s);
  std::unique_ptr<temp_folder> temp;
  if (!c.data_dir) {
    temp = std::make_unique<temp_folder>();
    files::set_persistent_data_path(temp->path);
  }
  return temp;
}

void bot_session::save_shot(engine& world, const std::string& file) {
#if RINGFALL_HAVE_SDL
  sdl::sdl_frontend f;
  sdl::sdl_frontend::options so;
  so.offscreen = true;
  so.audio = false;
  std::string err;
  // The picture is rendered only if the frontend opened, and then saved; both failures end in the
  // one log line.
  if (!f.open(so, err) || (f.render(world), !f.save_png(file, err))) log::error("screenshot: " + err);
#else
  (void)world;
  log::error("screenshot: this build has no SDL frontend (" + file + ")");
#endif
}
