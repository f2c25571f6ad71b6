#include "scenes/session_objects.hpp"

#include "platform/app_settings.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_image.hpp"
#include "session/data_transform.hpp"
#include "session/game_options.hpp"
#include "session/local_manager.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;

namespace {
constexpr int session_canvas_order = 1000;  // notices and errors lie over every scene's own canvas
}

void build_session_objects(engine& e) {
  // The root carries the canvas so that the notice panel survives scene loads with it.
  game_object& root = widget_factory::canvas(e, "data_transform", session_canvas_order);
  auto& session = root.add_component<data_transform>();
  auto& local = root.add_component<local_manager>();
  local.load_assets();

  game_object& music = e.create_object("bgm_audio", &root);
  auto& bgm = music.add_component<audio_source>();
  bgm.mixer_group = "music_volume";
  bgm.loop = true;
  session.bgm_audio = &bgm;
  session.theme_bgm = "theme_bgm";
  session.fight_bgm = "fight_bgm";

  ui_image& panel =
      // Below the middle, where no screen has a title.
      widget_factory::image(e, root, "global_tips_plane", {0, -300}, {1100, 100}, {0.05f, 0.05f, 0.07f, 0.92f});
  widget_factory::text(e, panel.owner(), "text", {}, {1060, 90}, "", 40);
  panel.owner().set_active(false);
  session.global_tips_plane = &panel.owner();

  ui_text& bug = widget_factory::text(e, root, "bug_text", {0, -330}, {1800, 140}, "", 24, text_align::left);
  bug.tint = {1, 0.35f, 0.3f, 1};
  session.bug_text_ui = &bug;
  session.is_debug = settings().debug_build;

  // The options of the settings file, and the frame rate in the top left corner when asked for.
  ui_text& fps = widget_factory::text(e, root, "frame_rate_text", {-880, 526}, {150, 28}, "", 24, text_align::left);
  fps.outline = true;
  fps.owner().set_active(false);
  root.add_component<game_options>().frame_rate_text = &fps;
}
