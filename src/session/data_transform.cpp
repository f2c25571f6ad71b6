#include "session/data_transform.hpp"

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/app_settings.hpp"
#include "platform/reflector.hpp"

using namespace platform;

data_transform* data_transform::find() {
  engine* e = engine::active();
  if (!e) return nullptr;
  for (auto* d : e->find_objects_of_type<data_transform>(true))
    if (!d->discarded_) return d;
  return nullptr;
}

void data_transform::awake() {
  for (auto* other : world().find_objects_of_type<data_transform>(true))
    if (other != this && !other->discarded_) {
      // A later scene's copy: the first session object stays.
      discarded_ = true;
      world().destroy(owner());
      return;
    }
  world().dont_destroy_on_load(owner());
  if (is_debug)
    log_token_ = log::subscribe([this](const log_message& m) {
      if (m.type == log_type::error || m.type == log_type::exception) show_error(m.text, m.stack_trace);
    });
}

void data_transform::on_destroy() {
  if (log_token_) log::unsubscribe(log_token_);
  log_token_ = 0;
}

void data_transform::show_error(const std::string& message, const std::string& stack) {
  if (!settings().debug_build) return;
  if (auto* t = bug_text_ui.get()) t->text = "这是一个bug\n" + message + "\n" + stack;
}

void data_transform::update() {
  if (discarded_ || !global_tips_bool) return;
  if (world().time().real_time_since_startup - global_tips_timer > 3.0) {
    global_tips_timer = 0;
    global_tips_bool = false;
    if (auto* p = global_tips_plane.get()) p->set_active(false);
  }
}

void data_transform::global_tips(const std::string& s) {
  data_transform* d = find();
  if (!d) {
    log::warning("notice without a session object: " + s);
    return;
  }
  d->global_tips_timer = static_cast<float>(d->world().time().real_time_since_startup);
  if (auto* p = d->global_tips_plane.get()) {
    p->set_active(true);
    if (auto* t = p->get_component_in_children<ui_text>()) t->text = s;
  }
  d->global_tips_bool = true;
}

std::string data_transform::tips_text() const {
  auto* p = global_tips_plane.get();
  if (!p || !global_tips_bool || !p->active_in_hierarchy()) return {};
  auto* t = p->get_component_in_children<ui_text>();
  return t ? t->text : std::string{};
}

void data_transform::bgm_audio_change(bgm_type b) {
  data_transform* d = find();
  if (!d) return;
  if (auto* a = d->bgm_audio.get()) {
    a->clip = b == bgm_type::fight ? d->fight_bgm : d->theme_bgm;
    a->play();
  }
}

void data_transform::reflect(reflector& r) {
  r.field("global_tips_bool", global_tips_bool);
  r.field("global_tips_timer", global_tips_timer);
  int32_t mode = static_cast<int32_t>(game_mode);
  r.field("game_mode", mode);
  game_mode = static_cast<game_library::game_mode>(mode);
  r.field("map_id", map_id);
  r.field("is_special", is_special);
  r.field("select_character", select_character);
  r.field("arm", arm);
  r.field("is_debug", is_debug);
}
