/*
 * Shows a toast by writing its text and stamping the real time, then lets the per-frame check hide
 * the panel once more than show_seconds have passed.
 */
#include "shell/ad_sdk_toast.hpp"

#include "platform/reflector.hpp"

#include "platform/engine.hpp"

void ad_sdk_toast::show(const std::string& s) {
  history_.push_back(s);
  // A toast shown while another is up restarts the interval.
  shown_at_ = world().time().real_time_since_startup;
  if (auto* p = panel.get()) p->set_active(true);
  if (auto* t = text.get()) t->text = s;
}

void ad_sdk_toast::update() {
  auto* p = panel.get();
  if (p && p->active_self() && world().time().real_time_since_startup - shown_at_ > show_seconds) p->set_active(false);
}

std::string ad_sdk_toast::current() const {
  auto* p = panel.get();
  auto* t = text.get();
  return p && t && p->active_in_hierarchy() ? t->text : std::string{};
}

void ad_sdk_toast::reflect(platform::reflector& r) {
  r.field("panel", panel);
  r.field("text", text);
}
