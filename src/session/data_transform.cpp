/*
 * Keeps a single session object alive across scenes and sends notices, save failures and
 * background music through it. Each copy decides in awake() whether it is the one to stay; the
 * static functions then reach that copy through find(), so callers need no reference to it. A
 * notice is put up by global_tips() and taken down by update(). The hooks set in awake() are
 * released in on_destroy(), but only by the copy that set them.
 */
#include "session/data_transform.hpp"

#include <cerrno>
#include <system_error>

#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/reflector.hpp"
#include "save/base_save.hpp"
#include "save/save_error.hpp"
#include "session/local_manager.hpp"

using namespace platform;

namespace {

// Causes a player can act on, by the system's own wording of the error (the store reports
// "cannot write: <system message>" and "cannot create folder: <system message>").
struct save_failure_cause {
  int error_number;
  const char* words;
  const char* words_en;  // with English chosen
};

// Looked up by message text, not by number, so each row needs an error whose system message is
// distinct; several errors may share the same words for the player.
constexpr save_failure_cause save_failure_causes[] = {
    {ENOSPC, "存储空间已满", "the storage is full"},
    {EDQUOT, "存储空间已满", "the storage is full"},
    {EROFS, "存档文件夹是只读的", "the save folder is read-only"},
    {EACCES, "没有存档文件夹的写入权限", "no permission to write the save folder"},
    {EPERM, "没有存档文件夹的写入权限", "no permission to write the save folder"},
    {ENOTDIR, "存档文件夹无法创建", "the save folder cannot be made"},
    {EIO, "读写存储设备出错", "the storage device failed"},
};

// Takes what follows the last ": " as the system message: "cannot write: No space left on device"
// yields "No space left on device", which matches ENOSPC and becomes "the storage is full". A
// reason without a colon is compared whole.
std::string cause_in_words(const std::string& reason) {
  const std::string::size_type colon = reason.rfind(": ");
  const std::string system_message = colon == std::string::npos ? reason : reason.substr(colon + 2);
  for (const auto& c : save_failure_causes)
    if (std::generic_category().message(c.error_number) == system_message)
      return local_manager::english() ? c.words_en : c.words;
  // An unmatched reason goes back complete, with its prefix, so the player still learns what
  // failed.
  return reason;
}

}  // namespace

// Null without an active engine or a kept copy, so callers have to check. Discarded copies are
// skipped even if the search still returns them.
data_transform* data_transform::find() {
  engine* e = engine::active();
  if (!e) return nullptr;
  for (auto* d : e->find_objects_of_type<data_transform>(true))
    if (!d->discarded_) return d;
  return nullptr;
}

void data_transform::awake() {
  // Ignoring copies already discarded keeps two of them from both giving way to each other.
  for (auto* other : world().find_objects_of_type<data_transform>(true))
    if (other != this && !other->discarded_) {
      // A later scene's copy: the first session object stays.
      discarded_ = true;
      world().destroy(owner());
      return;
    }
  world().dont_destroy_on_load(owner());
  // A save that fails reaches the player, not only the log.
  base_save::save_failure_listener = [](const save_error& e) { global_tips(save_failure_notice(e)); };
  // Set only on the copy that stays. The listener captures no object; it finds the session object
  // anew at each failure.
  hears_save_failures_ = true;
  // Read only here, so setting is_debug later subscribes nothing. The callback captures `this` and
  // must be unsubscribed before the object goes.
  if (is_debug)
    log_token_ = log::subscribe([this](const log_message& m) {
      if (m.type == log_type::error || m.type == log_type::exception) show_error(m.text, m.stack_trace);
    });
}

void data_transform::on_destroy() {
  if (log_token_) log::unsubscribe(log_token_);
  log_token_ = 0;
  // A discarded copy returned from awake() before setting the flag, so its destruction leaves the
  // kept copy's listener in place.
  if (hears_save_failures_) base_save::save_failure_listener = nullptr;
  hears_save_failures_ = false;
}

std::string data_transform::save_failure_notice(const save_error& e) {
  return local_manager::pick("存档失败：", "Saving failed: ") + cause_in_words(e.reason());
}

void data_transform::show_error(const std::string& message, const std::string& stack) {
  // Needs a debug build on top of is_debug; each new error replaces the text of the one before.
  if (!settings().debug_build) return;
  if (auto* t = bug_text_ui.get()) t->text = "这是一个bug\n" + message + "\n" + stack;
}

void data_transform::update() {
  if (discarded_ || !global_tips_bool) return;
  // A notice shown at 10.0 s is still up at 13.0 and goes at the first update after that.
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
  // Restarting the timer gives a notice that replaces another its own full three seconds.
  d->global_tips_timer = static_cast<float>(d->world().time().real_time_since_startup);
  if (auto* p = d->global_tips_plane.get()) {
    p->set_active(true);
    if (auto* t = p->get_component_in_children<ui_text>()) t->text = s;
  }
  d->global_tips_bool = true;
}

std::string data_transform::tips_text() const {
  auto* p = global_tips_plane.get();
  // Also empty when a parent of the panel is switched off, because the player then sees no notice.
  if (!p || !global_tips_bool || !p->active_in_hierarchy()) return {};
  auto* t = p->get_component_in_children<ui_text>();
  return t ? t->text : std::string{};
}

void data_transform::bgm_audio_change(bgm_type b) {
  data_transform* d = find();
  if (!d) return;
  if (auto* a = d->bgm_audio.get()) {
    // Any value other than fight selects the menu theme. play() is called even if the clip was
    // already the current one.
    a->clip = b == bgm_type::fight ? d->fight_bgm : d->theme_bgm;
    a->play();
  }
}

void data_transform::reflect(platform::reflector& r) {
  r.field("global_tips_plane", global_tips_plane);
  r.field("global_tips_bool", global_tips_bool);
  r.field("global_tips_timer", global_tips_timer);
  r.field("game_mode", game_mode);
  r.field("map_id", map_id, {0, 1});
  r.field("is_special", is_special);
  r.field("select_character", select_character, {0, 2});
  r.field("arm", arm, {0, 12});
  r.field("bgm_audio", bgm_audio);
  r.field("fight_bgm", fight_bgm);
  r.field("theme_bgm", theme_bgm);
  r.field("bug_text_ui", bug_text_ui);
  r.field("is_debug", is_debug);
  r.field("last_battle", last_battle);
  r.field("show_last_battle", show_last_battle);
  r.shown("notice", tips_text());  // the notice on screen; empty while none shows
}
